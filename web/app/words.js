// ---- Words of the interface -------------------------------------------------------------------
// Every text of the page's own, Spanish first, English second, looked up by key with `t`.
// Views, collections, field names and record values share keys with their words, so a value can
// be labelled by looking the value itself up. A few keys are added later, next to the code that
// shows them.

const words = {
  // Views, headings and labels
  summary: ['Resumen', 'Overview'],
  transactions: ['Movimientos', 'Transactions'],
  accounts: ['Cuentas', 'Accounts'],
  budgets: ['Presupuestos', 'Budgets'],
  goals: ['Ahorros', 'Savings goals'],
  recurring: ['Recurrentes', 'Recurring'],
  reports: ['Informes', 'Reports'],
  categories: ['Categorías', 'Categories'],
  settings: ['Preferencias', 'Settings'],
  workspace: ['FINANZAS PERSONALES', 'PERSONAL FINANCE'],
  local: ['Datos locales · Offline', 'Local data · Offline'],
  balance: ['Saldo total', 'Total balance'],
  saving: ['Ahorro neto', 'Net savings'],
  recent: ['Últimos movimientos', 'Recent transactions'],
  trend: ['Evolución de ingresos y gastos', 'Income and expense trend'],
  distribution: ['Gastos por categoría', 'Expenses by category'],
  welcome: ['Tus finanzas, bajo control', 'Your finances, in control'],
  remaining: ['Disponible', 'Remaining'],
  over: ['Exceso', 'Over budget'],
  selected: ['seleccionados', 'selected'],

  // Fields and values
  name: ['Nombre', 'Name'],
  amount: ['Importe', 'Amount'],
  date: ['Fecha', 'Date'],
  type: ['Tipo', 'Type'],
  account: ['Cuenta', 'Account'],
  destination: ['Cuenta destino', 'Destination account'],
  category: ['Categoría', 'Category'],
  description: ['Concepto', 'Description'],
  initial: ['Saldo inicial', 'Opening balance'],
  limit: ['Límite mensual', 'Monthly limit'],
  target: ['Objetivo', 'Target'],
  progress: ['Ahorrado', 'Saved'],
  next: ['Próxima fecha', 'Next date'],
  frequency: ['Frecuencia', 'Frequency'],
  notes: ['Notas', 'Notes'],
  color: ['Color', 'Color'],
  symbol: ['Icono', 'Icon'],
  period: ['Periodo', 'Period'],
  theme: ['Apariencia', 'Appearance'],
  language: ['Idioma', 'Language'],
  currency: ['Moneda', 'Currency'],
  income: ['Ingresos', 'Income'],
  expense: ['Gastos', 'Expenses'],
  transfer: ['Transferencia', 'Transfer'],
  cash: ['Efectivo', 'Cash'],
  bank: ['Banco', 'Bank'],
  card: ['Tarjeta', 'Card'],
  savings: ['Ahorro', 'Savings'],
  weekly: ['Semanal', 'Weekly'],
  monthly: ['Mensual', 'Monthly'],
  yearly: ['Anual', 'Yearly'],
  light: ['Claro', 'Light'],
  dark: ['Oscuro', 'Dark'],
  auto: ['Automático', 'Automatic'],
  all: ['Todos', 'All'],
  month: ['Mes', 'Month'],
  year: ['Año', 'Year'],

  // Actions
  new: ['Nuevo movimiento', 'New transaction'],
  add: ['Añadir', 'Add'],
  edit: ['Editar', 'Edit'],
  delete: ['Eliminar', 'Delete'],
  duplicate: ['Duplicar', 'Duplicate'],
  save: ['Guardar', 'Save'],
  cancel: ['Cancelar', 'Cancel'],
  export: ['Exportar CSV', 'Export CSV'],
  import: ['Importar CSV', 'Import CSV'],
  print: ['Imprimir informe', 'Print report'],
  backup: ['Exportar copia', 'Export backup'],
  restore: ['Restaurar copia', 'Restore backup'],
  apply: ['Registrar pendientes', 'Post due transactions'],
  demo: ['Cargar ejemplo', 'Load sample data'],
  first: ['Crear cuenta', 'Create account'],
  clear: ['Borrar selección', 'Clear selection'],

  // Messages
  search: ['Buscar…', 'Search…'],
  empty: ['No hay datos que mostrar', 'No data to display'],
  welcomeText: ['Crea tu primera cuenta o explora el programa con datos de ejemplo.',
    'Create your first account or explore with sample data.'],
  saved: ['Datos guardados', 'Data saved'],
  error: ['No se pudo guardar. Exporta una copia de seguridad.', 'Could not save. Export a backup.'],
  confirm: ['¿Eliminar este elemento?', 'Delete this item?'],
  invalid: ['Datos no válidos', 'Invalid data'],
  inuse: ['Este elemento está en uso y no se puede eliminar.', 'This item is in use and cannot be deleted.'],
  restoreConfirm: ['La restauración sustituirá todos los datos actuales. ¿Continuar?',
    'Restoring replaces all current data. Continue?'],
  csvHelp: ['CSV con columnas date,type,account,category,description,amount. Tipos: income,expense,transfer. Las transferencias requieren destination. Importes decimales con punto.',
    'CSV columns: date,type,account,category,description,amount. Types: income,expense,transfer. Transfers require destination. Decimal amounts use a dot.'],
  noaccount: ['Crea una cuenta primero.', 'Create an account first.'],
  replacing: ['Se están sustituyendo los datos. Vuelve a guardar en un momento.', 'Data is being replaced. Save again in a moment.'],
  posted: ['Movimientos registrados', 'Transactions posted'],
  confirmDemo: ['¿Añadir datos de demostración? Puedes eliminarlos desde Preferencias → Gestión de datos → Restablecer datos.',
    'Add sample data? You can remove them in Settings → Data management → Reset data.'],
};

/** The word of `key` in the interface language, or the key itself when the table has none. */
function t(key) {
  if (!Object.hasOwn(words, key)) return key;
  return words[key][lang() === 'es' ? 0 : 1] || key;
}

/** Picks the Spanish or the English text by the interface language. */
function message(spanish, english) {
  return lang() === 'es' ? spanish : english;
}
