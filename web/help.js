// ---- User guide ------------------------------------------------------------------------------
// The bilingual guide behind F1 and Help → User guide: thirteen topics, a search that filters them
// as the user types, and an article that shows one of them. Loaded after app.js, whose globals it
// uses: the word table, `lang`, `$` and the current view `page`.

words.manual = ['Manual de usuario', 'User guide'];

// The topic of each position. Every view key is among them, so the guide opens at the topic of the
// view the user is in.
const helpKeys = ['start', 'summary', 'accounts', 'transactions', 'budgets', 'goals', 'recurring', 'reports',
  'categories', 'csv', 'backup', 'settings', 'shortcuts'];

/** The topics, as [title, text], in the order of `helpKeys` in both languages. */
const helpContent = {
  es: [
    ['Primeros pasos', 'Empieza creando tu primera cuenta en la vista Cuentas o con el botón Crear cuenta del panel de bienvenida del Resumen, e indica su saldo inicial: ese dinero ya está en la cuenta, así que no lo registres otra vez como ingreso. Después anota tus ingresos y gastos con el botón Nuevo movimiento. En Preferencias eliges el idioma, la moneda y el formato regional. Si prefieres explorar el programa antes, carga el ejemplo con Cargar ejemplo en el Resumen o con Cargar datos de demostración en Preferencias. Los datos de demostración solo se pueden cargar cuando no hay datos financieros. En Preferencias también encontrarás la copia de seguridad y, en el panel Gestión de datos, Restablecer datos, que borra todos los datos financieros para empezar de nuevo.'],
    ['Resumen', 'El Resumen muestra un mes: elígelo con el selector de mes. Verás los ingresos y los gastos de ese mes y el ahorro neto, que es la diferencia entre ingresos y gastos. El saldo total refleja todas las cuentas y no solo el mes seleccionado. El gráfico muestra seis meses hasta el mes elegido. Gastos por categoría reparte los gastos del mes entre sus categorías, y Últimos movimientos lista los seis movimientos más recientes del mes.'],
    ['Cuentas', 'Cada cuenta tiene un nombre, un tipo (Efectivo, Banco, Tarjeta o Ahorro) y un saldo inicial. Añádela con el botón Añadir de la vista Cuentas y cámbiala cuando quieras con Editar en su tarjeta. El saldo se calcula a partir del saldo inicial y los movimientos registrados. Las cuentas vinculadas a movimientos o reglas recurrentes no se pueden eliminar hasta retirar esas referencias.'],
    ['Movimientos y transferencias', 'Pulsa Nuevo movimiento para anotar una operación: elige el tipo, escribe un concepto y un importe positivo, y elige la cuenta y la fecha. Un ingreso o un gasto lleva una categoría; una transferencia lleva en su lugar una cuenta de destino distinta de la de origen. Un traspaso entre cuentas propias no constituye ingreso ni gasto. En la vista Movimientos puedes filtrar por tipo y por cuenta, buscar por texto y ordenar la lista pulsando el encabezado de una columna. Haz doble clic en una fila para editarla o clic derecho para editar, duplicar o eliminar. Para eliminar varios a la vez, marca sus casillas y pulsa Eliminar.'],
    ['Presupuestos', 'Un presupuesto fija un límite mensual para una categoría de gasto. Añádelo en la vista Presupuestos y elige el mes con el selector de mes: cada tarjeta compara lo gastado en ese mes con el límite y muestra lo que queda Disponible o, si lo has superado, el Exceso. El presupuesto no impide registrar gastos.'],
    ['Objetivos de ahorro', 'Un objetivo de ahorro tiene un nombre, un importe objetivo y lo que ya llevas ahorrado. Cuando apartes dinero, edita el objetivo en la vista Ahorros y actualiza lo ahorrado para ver su progreso. Es un seguimiento manual: modificarlo no mueve dinero entre cuentas ni crea movimientos.'],
    ['Movimientos recurrentes', 'Una regla recurrente describe un ingreso o un gasto que se repite con frecuencia semanal, mensual o anual, y guarda la próxima fecha en que toca. Cuando quieras, pulsa Registrar pendientes en la vista Recurrentes: todas las operaciones vencidas hasta hoy se anotan como movimientos. La próxima fecha avanza al registrar las operaciones. No se ejecutan en segundo plano con la aplicación cerrada.'],
    ['Informes', 'La vista Informes muestra un mes o un año completo: elige el modo Mes o Año y el periodo con el selector de mes. Verás los ingresos, los gastos y el ahorro neto del periodo, el reparto de los gastos por categoría y la lista de sus movimientos. El gráfico de evolución sigue mostrando los seis meses hasta el mes seleccionado. Exporta los movimientos del periodo en CSV o usa Imprimir para abrir el diálogo de impresión del sistema.'],
    ['Categorías', 'Las categorías clasifican tus ingresos y gastos: cada una es de ingreso o de gasto y tiene un nombre, un color y un icono. Úsalas siempre del mismo modo, para que los informes y los presupuestos se puedan comparar de un mes a otro. No puedes eliminar una categoría mientras esté referenciada por movimientos, reglas recurrentes o presupuestos.'],
    ['Importar y exportar CSV', 'En la vista Movimientos, Exportar CSV guarda la lista tal como la tienes filtrada; en el menú Archivo, Exportar CSV guarda todos los movimientos. Para importar, elige Importar CSV en el menú Archivo o en Preferencias y selecciona el archivo. Usa UTF-8 y comas como separador. Encabezado: date,type,account,category,description,amount,destination,notes. Fecha AAAA-MM-DD; tipo income, expense o transfer; importe positivo con punto decimal. destination es la cuenta de destino de una transferencia; notes es opcional. Para ingresos y gastos indica categoría. Ejemplo: 2026-12-01,expense,Efectivo,Alimentación,Pan,2.50,,. Se crean cuentas y categorías inexistentes cuando procede. Si hay filas que coinciden con movimientos existentes o se repiten en el archivo, decides si se omiten o se conservan. Antes de importar, exporta una copia de seguridad.'],
    ['Copias de seguridad y privacidad', 'La copia de seguridad es un archivo JSON con todos tus datos y preferencias. Créala con Exportar copia en el menú Archivo o en Preferencias. Guárdala fuera de la aplicación en un lugar seguro: no está cifrada. Para recuperarla, usa Restaurar copia y elige el archivo. Restaurar una copia sustituye los datos actuales tras confirmación. Haz una copia con regularidad y siempre antes de importar, restaurar o restablecer datos. El CSV no sustituye a la copia JSON. Tus datos se guardan solo en este equipo, sin cuenta en línea ni registro.'],
    ['Idioma, moneda y apariencia', 'En Preferencias eliges el idioma (Automático, Español o English) y la apariencia (Automático, Claro u Oscuro). La opción automática sigue la configuración del sistema. La moneda es común a toda la contabilidad: cambiarla cambia la presentación, no convierte los importes. Se conservan hasta dos decimales, incluso en monedas sin fracción habitual. El formato regional, que decide cómo se escriben los números y las fechas, y el formato de fecha se eligen por separado.'],
    ['Atajos de teclado', 'F1: abrir el manual. Ctrl+N: nuevo movimiento. Ctrl+F: buscar movimientos. Ctrl+S: guardar un formulario abierto. Ctrl+E: exportar CSV. Ctrl+, : preferencias. Supr: eliminar movimientos seleccionados (con confirmación). Esc: cerrar diálogos. En macOS puedes utilizar Command en lugar de Ctrl.'],
  ],
  en: [
    ['Getting started', 'Start by creating your first account in the Accounts view or with the Create account button of the welcome panel in the Overview, and enter its opening balance: that money is already in the account, so do not record it again as income. Then record your income and expenses with the New transaction button. In Settings you choose the language, the currency and the regional format. If you would rather explore the app first, load the sample with Load sample data in the Overview or with Load demo data in Settings. Demo data can only be loaded when there are no financial records. Settings also holds the backup and, in the Data management panel, Reset data, which clears all financial data so that you can start over.'],
    ['Summary', 'The Overview shows one month: choose it with the month picker. You see the income and the expenses of that month and the net savings, which are income minus expenses. The total balance covers all accounts, not just the selected month. The chart shows six months ending in the selected month. Expenses by category splits the month\'s expenses among their categories, and Recent transactions lists the six latest transactions of the month.'],
    ['Accounts', 'Each account has a name, a kind (Cash, Bank, Card or Savings) and an opening balance. Add one with the Add button of the Accounts view and change it whenever you like with Edit on its card. The balance is calculated from the opening balance and recorded transactions. Accounts referenced by transactions or recurring rules cannot be deleted until those references are removed.'],
    ['Transactions and transfers', 'Press New transaction to record an entry: choose the type, write a description and a positive amount, and choose the account and the date. Income or an expense takes a category; a transfer instead takes a destination account other than the source account. Moving money between your own accounts is neither income nor expense. In the Transactions view you can filter by type and by account, search by text and sort the list by clicking a column heading. Double-click a row to edit, or right-click to edit, duplicate or delete. To delete several at once, tick their checkboxes and press Delete.'],
    ['Budgets', 'A budget sets a monthly limit for an expense category. Add it in the Budgets view and choose the month with the month picker: each card compares the spending of that month with the limit and shows what is Remaining or, once you have gone past it, the amount Over budget. Budgets do not prevent new expenses.'],
    ['Savings goals', 'A savings goal has a name, a target amount and the amount you have already saved. When you set money aside, edit the goal in the Savings goals view and update the saved amount to see its progress. Tracking is manual: updating a goal does not move money or create transactions.'],
    ['Recurring transactions', 'A recurring rule describes income or an expense that repeats weekly, monthly or yearly, and keeps the next date it falls due. Whenever you like, press Post due transactions in the Recurring view: every occurrence due up to today is recorded as a transaction. The next date advances when transactions are posted. Rules do not run in the background while the app is closed.'],
    ['Reports', 'The Reports view shows one month or a whole year: choose the Month or Year mode and the period with the month picker. You see the income, the expenses and the net savings of the period, the split of the expenses by category and the list of its transactions. The trend chart still shows the six months ending in the selected month. Export period transactions as CSV or use Print to open the system print dialog.'],
    ['Categories', 'Categories sort your income and expenses: each is an income or an expense category and has a name, a colour and an icon. Use them consistently, so that reports and budgets can be compared from one month to the next. Categories referenced by transactions, recurring rules or budgets cannot be deleted.'],
    ['CSV import and export', 'In the Transactions view, Export CSV saves the list as you have filtered it; in the File menu, Export CSV saves every transaction. To import, choose Import CSV in the File menu or in Settings and pick the file. Use UTF-8 and comma separators. Header: date,type,account,category,description,amount,destination,notes. Date YYYY-MM-DD; type income, expense or transfer; positive amount with a decimal point. destination is the destination account for a transfer; notes is optional. Specify a category for income and expenses. Example: 2026-12-01,expense,Cash,Food,Bread,2.50,,. Missing accounts and categories are created as needed. When rows match existing transactions or repeat within the file, you decide whether to skip or keep them. Before you import, export a backup.'],
    ['Backups and privacy', 'The backup is a JSON file with all your data and settings. Create it with Export backup in the File menu or in Settings. Keep it outside the app in a safe location: it is not encrypted. To bring it back, use Restore backup and choose the file. Restoring replaces current data after confirmation. Back up regularly, and always before you import, restore or reset data. CSV is not a substitute for a JSON backup. Your data is stored only on this computer, with no online account or registration.'],
    ['Language, currency and appearance', 'In Settings you choose the language (Automatic, Español or English) and the appearance (Automatic, Light or Dark). The automatic option follows your system settings. Currency is shared across the ledger: changing it changes display, not amounts. Up to two decimal places are retained, even for currencies normally without fractional units. The regional format, which decides how numbers and dates are written, and the date format are chosen separately.'],
    ['Keyboard shortcuts', 'F1: open the guide. Ctrl+N: new transaction. Ctrl+F: find transactions. Ctrl+S: save an open form. Ctrl+E: export CSV. Ctrl+, : settings. Delete: remove selected transactions (with confirmation). Esc: close dialogs. On macOS, Command can replace Ctrl.'],
  ],
};

/** Position of the topic shown; -1 while the search matches no topic. */
let helpIndex = 0;

/** The positions of the topics whose title, a blank and text hold the search text. */
function helpMatches(topics) {
  const query = $('#helpSearch').value.toLocaleLowerCase().trim();
  const positions = [];
  topics.forEach(([title, text], position) => {
    if (`${title} ${text}`.toLocaleLowerCase().includes(query)) positions.push(position);
  });
  return positions;
}

/** Redraws the topic list and the article from the search text, the language and `helpIndex`. */
function helpRender() {
  const topics = helpContent[lang()];
  const matches = helpMatches(topics);
  // The topic shown stays while it still matches.
  if (!matches.includes(helpIndex)) helpIndex = matches.length ? matches[0] : -1;

  $('#helpTopics').replaceChildren(...matches.map((position) => helpTopicButton(topics[position][0], position)));

  const [title, text] = helpIndex === -1
    ? [message('Sin resultados', 'No results'), message('Prueba otra palabra.', 'Try another word.')]
    : topics[helpIndex];
  const heading = document.createElement('h3');
  heading.textContent = title;
  const paragraph = document.createElement('p');
  paragraph.textContent = text;
  const article = $('#helpArticle');
  article.replaceChildren(heading, paragraph);
  article.scrollTop = 0;
}

function helpTopicButton(title, position) {
  const topic = document.createElement('button');
  topic.type = 'button';
  topic.textContent = title;
  topic.setAttribute('aria-current', String(position === helpIndex));
  topic.addEventListener('click', () => {
    helpIndex = position;
    helpRender();
    $('#helpArticle').focus();
  });
  return topic;
}

/** Opens the guide at the topic of the current view, with an empty search. */
function showHelp() {
  const dialog = $('#helpDialog');
  if (dialog.open) return;
  const close = message('Cerrar', 'Close');
  const searchLabel = message('Buscar en la ayuda…', 'Search help…');
  $('#helpTitle').textContent = t('manual');
  $('#helpClose').textContent = close;
  $('#helpX').setAttribute('aria-label', close);
  const search = $('#helpSearch');
  search.placeholder = searchLabel;
  search.setAttribute('aria-label', searchLabel);
  search.value = '';
  helpIndex = Math.max(0, helpKeys.indexOf(page));
  helpRender();
  dialog.showModal();
  search.focus();
}

$('#helpSearch').addEventListener('input', helpRender);
// WebKit's search box keeps Escape for itself, even when empty, so the dialog would never see it:
// Escape in the box closes the guide as it does anywhere else in it.
$('#helpSearch').addEventListener('keydown', (event) => {
  if (event.key !== 'Escape') return;
  event.preventDefault();
  $('#helpDialog').close();
});
for (const selector of ['#helpX', '#helpClose']) $(selector).addEventListener('click', () => $('#helpDialog').close());
