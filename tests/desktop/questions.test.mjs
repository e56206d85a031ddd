// The page's questions are dialogs of the program: a confirm box opens a modal dialog titled with
// the program's name, transient for the main window; Escape answers Cancel, Return answers OK, and
// the page acts on the answer. The page's prompt and alert go the same way; the leave-page
// question, asked when a change could not be written, is the subject of ledger.test.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { Desktop, exitOf, sleep, startTimeout, testHostPath, waitUntil } from './desktop.mjs';

// The welcome panel of an empty ledger, as drawn at 1200 × 780.
const loadSampleData = { x: 430, y: 180 };
// The chart's expense colour (#d79b65): the sample's six months of expenses draw bars of it.
const expenseColour = [215, 155, 101];

let desktop;
before(async () => { desktop = await Desktop.start(); });
after(async () => { await desktop?.stop(); });

const sampleLoaded = async (windowId) => (await desktop.pixelsOfColour(windowId, expenseColour)) > 2000;

async function windowProperty(windowId, name) {
  return desktop.tool('xprop', ['-id', windowId, name]);
}

test('a confirm box is a modal dialog over the main window: Escape cancels, Return accepts', async () => {
  const program = desktop.startProgram();
  const windowId = await desktop.windowOf(program);
  await desktop.waitForPage(windowId);

  await desktop.click(windowId, loadSampleData.x, loadSampleData.y);
  const refused = await desktop.questionOf(program, windowId);
  assert.match(await windowProperty(refused, 'WM_TRANSIENT_FOR'), new RegExp(`# 0x${Number(windowId).toString(16)}\\b`),
    'the dialog belongs to the main window');
  assert.match(await windowProperty(refused, '_NET_WM_STATE'), /_NET_WM_STATE_MODAL/);
  await desktop.key(refused, 'Escape');
  await desktop.windowGone(program, refused);

  // Still an empty ledger: its welcome panel is there to ask again.
  await desktop.click(windowId, loadSampleData.x, loadSampleData.y);
  const accepted = await desktop.questionOf(program, windowId);
  assert.equal(await sampleLoaded(windowId), false, 'Escape loaded nothing');
  await desktop.key(accepted, 'Return');
  await desktop.windowGone(program, accepted);
  await waitUntil(() => sampleLoaded(windowId), 'the sample\'s expense bars');

  await desktop.closeWindow(windowId);
  const { code, stderr } = await exitOf(program);
  assert.equal(code, 0, stderr);
});

test('a prompt hands back the text of its field, or nothing when cancelled; an alert waits for OK', async () => {
  // Asked as soon as the page has loaded; the answers come back as a download of the test host.
  const script = path.join(desktop.home, 'questions.js');
  await fs.writeFile(script, `addEventListener('load', () => {
    const answers = [prompt('Name?', 'Ana'), prompt('Town?', 'Lugo')];
    alert('Thank you');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([JSON.stringify(answers)]));
    link.download = 'answers.json';
    link.click();
  });`);
  const downloads = path.join(desktop.home, 'downloads');
  const answersFile = path.join(downloads, '1', 'answers.json');
  const host = desktop.startProgram([`--init-script=${script}`, `--download-folder=${downloads}`],
    { program: testHostPath });
  const windowId = await desktop.windowOf(host);

  const name = await desktop.questionOf(host, windowId, startTimeout);
  await desktop.key(name, 'End');
  await desktop.type(name, ' Rosa');
  await desktop.key(name, 'Return');
  await desktop.windowGone(host, name);
  const town = await desktop.questionOf(host, windowId);
  await desktop.key(town, 'Escape');
  await desktop.windowGone(host, town);

  const thanks = await desktop.questionOf(host, windowId);
  // A moment for a download that must not come yet.
  await sleep(1000);
  await assert.rejects(fs.access(answersFile), 'the page waits while the alert is open');
  await desktop.key(thanks, 'Return');
  await desktop.windowGone(host, thanks);
  const answers = await waitUntil(() => fs.readFile(answersFile, 'utf8').catch(() => ''), 'the answers');
  assert.deepEqual(JSON.parse(answers), ['Ana Rosa', null]);

  await desktop.closeWindow(windowId);
  assert.equal((await exitOf(host)).code, 0);
});
