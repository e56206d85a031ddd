// What the desktop tests see of the screen, through one screen reader process a desktop: a look is
// a round trip to the X server, cheap enough to repeat every tenth of a second while a test waits.
import { spawn } from 'node:child_process';

/** A rectangle of the screen as read: its size and its pixels as red, green, blue bytes, row by row. */
export class Picture {
  constructor(width, height, bytes) {
    Object.assign(this, { width, height, bytes });
  }

  /** The colour at a point of the picture, as [red, green, blue]. */
  colourAt(x, y) {
    const start = (y * this.width + x) * 3;
    return [...this.bytes.subarray(start, start + 3)];
  }
}

export class ScreenReader {
  /** Starts the reader program `program` on the X display named in `env`. */
  constructor(program, env) {
    this.child = spawn(program, [], { env, stdio: ['pipe', 'pipe', 'pipe'] });
    this.chunks = [];  // what has arrived and is not yet answered
    this.length = 0;
    this.needed = 0;   // what the oldest answer takes in all, once its first line has arrived
    this.requests = [];
    let stderr = '';
    this.child.stderr.on('data', (chunk) => { stderr += chunk; });
    this.child.stdout.on('data', (chunk) => {
      this.chunks.push(chunk);
      this.length += chunk.length;
      // A large picture arrives in many chunks: they are put together once, when it is whole.
      if (this.length >= this.needed) this.answer();
    });
    this.child.on('error', (error) => this.end(new Error(`the screen reader did not start: ${error.message}`)));
    this.child.on('close', (code, signal) => this.end(
      new Error(`the screen reader ended (${signal ?? `status ${code}`}): ${stderr.trim() || 'it printed nothing'}`)));
    // A reader stopped with its desktop may still be sent a last request; that request fails above.
    this.child.stdin.on('error', () => {});
  }

  /** The screen's rectangle at (x, y) of `width` × `height`, as a Picture. */
  read(x, y, width, height) {
    if (this.ended) return Promise.reject(this.ended);
    return new Promise((resolve, reject) => {
      this.requests.push({ resolve, reject });
      this.child.stdin.write(`${x} ${y} ${width} ${height}\n`);
    });
  }

  /** Settles the oldest requests whose answers have arrived whole. */
  answer() {
    let received = Buffer.concat(this.chunks, this.length);
    this.needed = 0;
    while (this.requests.length > 0) {
      const lineEnd = received.indexOf('\n');
      if (lineEnd < 0) break;
      const [word, ...rest] = received.subarray(0, lineEnd).toString().split(' ');
      if (word !== 'ok') {
        received = received.subarray(lineEnd + 1);
        this.requests.shift().reject(new Error(`screen reader: ${rest.join(' ')}`));
        continue;
      }
      const [width, height] = rest.map(Number);
      const end = lineEnd + 1 + width * height * 3;
      if (received.length < end) {
        this.needed = end;
        break;
      }
      const bytes = received.subarray(lineEnd + 1, end);
      received = received.subarray(end);
      this.requests.shift().resolve(new Picture(width, height, bytes));
    }
    this.chunks = [received];
    this.length = received.length;
  }

  /** Fails every request, now and later, with the first reason the reader gave for ending. */
  end(reason) {
    this.ended ??= reason;
    for (const { reject } of this.requests.splice(0)) reject(this.ended);
  }

  stop() {
    this.child.kill();
  }
}
