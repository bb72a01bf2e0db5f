#!/usr/bin/env node
// Parses statements as the hospital's server reads them (T-SQL) and names
// what that server refuses or reads otherwise. The parser is lenient where
// the server is not; the rules below cover that: functions by name and
// argument count, quoted date parts, comparisons as values and values as
// conditions, ORDER BY in derived tables, after DISTINCT and with GROUP BY,
// GROUP BY, select-list aliases in WHERE, aggregates of sub-queries, window
// order, aliases on the table an UPDATE or DELETE names, JOIN USING, SQLite's
// rowid, WITH RECURSIVE and blob literals, numbers met with words in
// comparisons, ISNULL and CASE results, a text column (or a text function of
// one) compared with a bound text not cast to VARCHAR (column types read from
// the schema scripts), and a date column tested for none by NULL (or an empty
// text) alone, or read for none through a function (no index answers it),
// where the other modules write 1 January 1900 for none. With the values
// sent, it also finds a text written beyond its column's or parameter's width
// or outside code page 1252. A script's grants of rights to a role are read as
// the server reads them: each names a table of the schema or a procedure of
// the program's, with rights of its kind.
//
// node check.js <statements.json> [schema.sql ...] [procedures.json]
// node check.js --rights <statements.json> [schema.sql ...] gives instead the
// rights a login needs to run them, "RIGHT DATABASE.OBJECT" sorted.
// The input is a JSON array, each a statement's text or {sql, longest,
// foreign}: the longest text sent for each "?" and the positions of those
// sent a character outside code page 1252. procedures.json gives each
// procedure's text parameters with their widths: {"NAME": [["@P", 20], ...]}.
// The output, one line of JSON: for each statement the list of its faults
// (empty when the server takes it).
'use strict';
const fs = require('fs');
const path = require('path');
const { Parser } = require('node-sql-parser');

const parser = new Parser();
const dialect = { database: 'TransactSQL' };

// Built-in functions the program may call, with their argument counts.
const functions = {
  ABS: [1, 1], CAST: [1, 1], CEILING: [1, 1], CHARINDEX: [2, 3], COALESCE: [2, 99], CONCAT: [2, 254],
  CONVERT: [2, 3], COUNT: [1, 1], DATEADD: [3, 3], DATEDIFF: [3, 3], DATEPART: [2, 2], DAY: [1, 1],
  FLOOR: [1, 1], GETDATE: [0, 0], HOST_ID: [0, 0], HOST_NAME: [0, 0], IIF: [3, 3], ISNULL: [2, 2],
  ISNUMERIC: [1, 1], LEFT: [2, 2], LEN: [1, 1], LOWER: [1, 1], LTRIM: [1, 1], MAX: [1, 1], MIN: [1, 1],
  MONTH: [1, 1], NULLIF: [2, 2], OBJECT_ID: [1, 2], REPLACE: [3, 3], REPLICATE: [2, 2], RIGHT: [2, 2],
  ROUND: [2, 3], ROW_NUMBER: [0, 0], RTRIM: [1, 1], SPACE: [1, 1], STR: [1, 3], SUBSTRING: [3, 3],
  SUM: [1, 1], AVG: [1, 1], TRY_CONVERT: [2, 3], TYPE_NAME: [1, 1], UPPER: [1, 1], YEAR: [1, 1],
  SCOPE_IDENTITY: [0, 0], NEWID: [0, 0], DB_NAME: [0, 1],
};
const aggregates = new Set(['COUNT', 'SUM', 'AVG', 'MIN', 'MAX']);
// Their first argument is a type or a date part, not a value.
const typeOrPartFirst = new Set(['CONVERT', 'TRY_CONVERT', 'DATEADD', 'DATEDIFF', 'DATEPART']);
const datePartFirst = new Set(['DATEADD', 'DATEDIFF', 'DATEPART']);
const comparisons = new Set(['=', '<>', '!=', '<', '>', '<=', '>=', 'IN', 'NOT IN', 'BETWEEN', 'NOT BETWEEN']);
const predicates = new Set(['=', '<>', '!=', '<', '>', '<=', '>=', 'AND', 'OR', 'NOT', 'IN', 'NOT IN', 'LIKE',
  'NOT LIKE', 'IS', 'IS NOT', 'BETWEEN', 'NOT BETWEEN', 'EXISTS', 'NOT EXISTS']);
const statementTypes = new Set(['select', 'insert', 'update', 'delete', 'exec', 'declare', 'use', 'transaction', 'set', 'if', 'create',
  'alter', 'drop']);

// ---- Column types of the schema: "text", "date" or "number" by column name ----
const columnTypes = new Map();
// The server's width of each text column: by table ("DB.TABLE" and "TABLE") and column, upper-cased.
const widths = new Map();
// Every table of the schema, "DB.TABLE" upper-cased.
const knownTables = new Set();
function readSchema(file) {
  const database = path.basename(file, '.sql').toUpperCase();
  let table = null;
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const create = /^\s*CREATE TABLE(?: IF NOT EXISTS)?\s+([\w.]+)/i.exec(line);
    if (create) { table = create[1].toUpperCase(); knownTables.add(database + '.' + table); continue; }
    if (/^\s*\)/.test(line)) { table = null; continue; }
    const column = table && /^\s*(\w+)\s+(VARCHAR\((\d+)\)|TEXT|DATETIME|INTEGER|REAL|NUMERIC)/i.exec(line);
    if (!column) continue;
    const type = /CHAR|TEXT/i.test(column[2]) ? 'text' : /DATETIME/i.test(column[2]) ? 'date' : 'number';
    const key = column[1].toUpperCase();
    // A name of two kinds in different tables tells nothing.
    columnTypes.set(key, columnTypes.has(key) && columnTypes.get(key) !== type ? null : type);
    if (!column[3]) continue;
    for (const t of [database + '.' + table, table]) {
      if (!widths.has(t)) widths.set(t, new Map());
      widths.get(t).set(key, Number(column[3]));
    }
  }
}

// ---- Text forms the parser does not take but the server does ----
// Literals and bracketed names are kept as they are, comments dropped; "?" becomes a
// variable, "db..t" "db.dbo.t", and DELETE without FROM gets it.
function serverToParser(sql) {
  let out = '';
  let n = 0;
  for (let i = 0; i < sql.length;) {
    const c = sql[i];
    if (c === "'" || c === '[') {
      const close = c === "'" ? "'" : ']';
      let j = i + 1;
      for (; j < sql.length; ++j) if (sql[j] === close) { if (sql[j + 1] === close) ++j; else break; }
      out += sql.slice(i, j + 1);
      i = j + 1;
    } else if (sql.startsWith('--', i)) {
      const end = sql.indexOf('\n', i);
      i = end < 0 ? sql.length : end;
    } else if (c === '?') {
      out += '@p' + ++n;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  // A function named with its database (db.dbo.fn) is read as dbo.fn.
  return out.replace(/\b(\w+)\.\.(\w+)/g, '$1.dbo.$2')
    .replace(/\b\w+\.dbo\.(\w+)\s*\(/g, 'dbo.$1(')
    .replace(/^(\s*DELETE)\s+(?!FROM\b)/i, '$1 FROM ')
    .replace(/\s+ESCAPE\s+'[^']'/gi, '');
}

// A batch's statements, split at ";" outside literals.
function splitBatch(sql) {
  const parts = [];
  let from = 0;
  let quoted = false;
  for (let i = 0; i < sql.length; ++i) {
    if (sql[i] === "'") quoted = !quoted;
    else if (sql[i] === ';' && !quoted) { parts.push(sql.slice(from, i)); from = i + 1; }
  }
  parts.push(sql.slice(from));
  return parts.map((s) => s.trim()).filter((s) => s.length > 0);
}

// EXEC with positional or OUTPUT arguments: the parser knows named ones only.
function execToParser(sql) {
  const m = /^EXEC(?:UTE)?\s+([\w.\[\]]+)\s*(.*)$/is.exec(sql);
  if (!m) return sql;
  const args = m[2].trim() === '' ? [] : m[2].split(',').map((a) => a.trim().replace(/\s+OUTPUT$/i, ''));
  const named = args.map((a, i) => (/^@\w+\s*=/.test(a) ? a : '@a' + (i + 1) + ' = ' + a));
  return 'EXEC ' + m[1] + (named.length ? ' ' + named.join(', ') : '');
}

// ---- Rules on the tree ----
const name = (f) => (f.name && f.name.name
  ? (f.name.schema ? [f.name.schema.value] : []).concat(f.name.name.map((p) => p.value)) : [String(f.name)]);
const argsOf = (f) => (f.args ? (f.args.type === 'expr_list' ? f.args.value : [f.args.expr || f.args]) : []);
const isPredicate = (e) => e && ((e.type === 'binary_expr' && predicates.has(e.operator)) ||
  (e.type === 'unary_expr' && /NOT|EXISTS/i.test(e.operator)) ||
  (e.type === 'function' && /^(NOT|(NOT )?EXISTS)$/i.test(name(e).join('.'))));

// Functions whose value is a text of their text arguments.
const textFunctions = new Set(['CONCAT', 'LTRIM', 'RTRIM', 'LEFT', 'RIGHT', 'SUBSTRING', 'UPPER', 'LOWER', 'REPLACE',
  'ISNULL', 'COALESCE', 'NULLIF']);

function typeOf(e) {
  if (!e) return null;
  switch (e.type) {
    case 'single_quote_string': case 'string': case 'natural_string': return 'text';
    case 'number': return 'number';
    case 'column_ref': return columnTypes.get(String(e.column).toUpperCase()) || null;
    case 'aggr_func': return 'number';
    case 'function': {
      const f = name(e).join('.').toUpperCase();
      if (/^(CONCAT|LTRIM|RTRIM|LEFT|RIGHT|SUBSTRING|UPPER|LOWER|REPLACE|SPACE|STR|REPLICATE)$/.test(f)) return 'text';
      if (/^(LEN|CHARINDEX|COUNT|SUM|AVG|ROUND|ABS|DATEDIFF|YEAR|MONTH|DAY|DATEPART|ISNUMERIC)$/.test(f)) return 'number';
      if (f === 'ISNULL' || f === 'COALESCE') return typeOf(argsOf(e)[0]) || typeOf(argsOf(e)[1]);
      return null;
    }
    case 'binary_expr': return /^[-+*/%]$/.test(e.operator) ? 'number' : null;
    case 'case': {
      const kinds = e.args.map((a) => typeOf(a.result)).filter((t) => t);
      return kinds[0] || null;
    }
    default: return null;
  }
}

// A text literal the server cannot read as a number ('' and '12' it can).
const isWord = (e) => e && (e.type === 'single_quote_string' || e.type === 'string') &&
  String(e.value).trim() !== '' && !/^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$/.test(e.value);
const isQuoted = (e) => e && (e.type === 'single_quote_string' || e.type === 'string');

// Each column named in an expression, sub-queries left out (they name their own).
function columnsIn(e, found = []) {
  if (!e || typeof e !== 'object' || e.ast) return found;
  if (Array.isArray(e)) { e.forEach((x) => columnsIn(x, found)); return found; }
  if (e.type === 'column_ref') found.push(e);
  else Object.values(e).forEach((v) => columnsIn(v, found));
  return found;
}
const hasSubquery = (e) => !!e && typeof e === 'object' &&
  (!!e.ast || Object.values(e).some((v) => (Array.isArray(v) ? v.some(hasSubquery) : hasSubquery(v))));

const text = (e) => JSON.stringify(e, (k, v) => (k === 'loc' || k === 'collate' ? undefined : v));
const sameColumn = (a, b) => String(a.column).toUpperCase() === String(b.column).toUpperCase() &&
  (!a.table || !b.table || String(a.table).toUpperCase() === String(b.table).toUpperCase());

// A bound value as the parser reads it ("?" became @pN).
const isParameter = (e) => e && e.type === 'column_ref' && /^@p\d+$/.test(String(e.column));

// ---- A date left unset ----
// The suite's other modules write 1 January 1900 for "no date": a test of none reads that too
// (the program's emptyDate). A date column is one named ...Date.
const isDateColumn = (e) => e && e.type === 'column_ref' && !isParameter(e) && /date$/i.test(String(e.column));
const columnKey = (e) => (e.table ? String(e.table) + '.' : '') + String(e.column).toUpperCase();
const isEmptyText = (e) => isQuoted(e) && String(e.value).trim() === '';
const isNull = (e) => e && (e.type === 'null' || e.value === null);

// The server's empty date as a date value, as emptyDate writes it: CONVERT(DATETIME, '19000101', 112).
const isServerEmptyDate = (e) => !!e && e.type === 'function' && name(e).join('.').toUpperCase() === 'CONVERT' &&
  argsOf(e).length === 3 && /^DATETIME$/i.test(String(argsOf(e)[0].column || argsOf(e)[0].value)) &&
  isQuoted(argsOf(e)[1]) && argsOf(e)[1].value === '19000101' && Number(argsOf(e)[2].value) === 112;

// The date column a term compares, itself (no function around it, so its index answers), with the server's
// empty date. None for any other term.
function emptyDateTest(e) {
  if (!e || e.type !== 'binary_expr' || e.operator !== '=') return null;
  if (isDateColumn(e.left) && isServerEmptyDate(e.right)) return e.left;
  if (isDateColumn(e.right) && isServerEmptyDate(e.left)) return e.right;
  return null;
}

// The date column a term reads for none through a function, which no index answers: the column inside
// a function compared with a blank text or one of 1 January 1900 (LTRIM(RTRIM(x)) = '',
// CONVERT(VARCHAR(10), x, 120) = '1900-01-01', LTRIM(x) LIKE '1/1/1900%'). ISNULL(x, '') = '' is a test
// of NULL (noDateTest).
function wrappedEmptyDateTest(e) {
  if (!e || e.type !== 'binary_expr' || !/^(=|<>|!=|(NOT )?LIKE)$/.test(e.operator)) return null;
  const emptyText = (x) => isQuoted(x) && (String(x.value).trim() === '' || /1900/.test(String(x.value)));
  const wrapped = (x) => x && x.type === 'function' && !isServerEmptyDate(x) && columnsIn(x).find(isDateColumn);
  for (const [f, v] of [[e.left, e.right], [e.right, e.left]]) {
    const column = emptyText(v) && wrapped(f);
    if (column && !noDateTest(e)) return column;
  }
  return null;
}

// The date column a term tests for none (or for one set): IS [NOT] NULL, or ISNULL(column, '')
// compared with ''. None for any other term.
function noDateTest(e) {
  if (!e || e.type !== 'binary_expr') return null;
  if ((e.operator === 'IS' || e.operator === 'IS NOT') && isNull(e.right) && isDateColumn(e.left)) return e.left;
  if (e.operator !== '=' && e.operator !== '<>' && e.operator !== '!=') return null;
  const blanked = (f) => f && f.type === 'function' && name(f).join('.').toUpperCase() === 'ISNULL' &&
    isDateColumn(argsOf(f)[0]) && isEmptyText(argsOf(f)[1]);
  if (blanked(e.left) && isEmptyText(e.right)) return argsOf(e.left)[0];
  if (blanked(e.right) && isEmptyText(e.left)) return argsOf(e.right)[0];
  return null;
}

// The terms of a chain of one operator, (a OR b) OR c as a, b, c.
function chain(e, op, terms = []) {
  if (e && e.type === 'binary_expr' && e.operator === op) {
    chain(e.left, op, terms);
    chain(e.right, op, terms);
  } else {
    terms.push(e);
  }
  return terms;
}

// A VARCHAR key on the server: a text column, or what a text function makes of one (LTRIM(RTRIM(c)), ISNULL(c, '')).
function isTextKey(e) {
  if (!e || typeof e !== 'object') return false;
  if (e.type === 'column_ref') return !isParameter(e) && typeOf(e) === 'text';
  if (e.type !== 'function') return false;
  const f = name(e).join('.').toUpperCase();
  return textFunctions.has(f) && argsOf(e).some(isTextKey);
}

// A bound text in the driver's type (NVARCHAR): the value itself, or a text function of it (CONCAT(?, '%')).
// A cast (CAST(? AS VARCHAR(100))) gives the column's type.
function isBareText(e) {
  if (!e || typeof e !== 'object') return false;
  if (isParameter(e)) return true;
  if (e.type !== 'function') return false;
  const f = name(e).join('.').toUpperCase();
  return textFunctions.has(f) && argsOf(e).some(isBareText);
}

class Checker {
  // catalogue: a statement on the server's catalogue (sys.*, INFORMATION_SCHEMA), whose names are NVARCHAR.
  constructor(catalogue) { this.faults = []; this.catalogue = catalogue; this.dateTestsRead = new Set(); }
  fault(what) { if (!this.faults.includes(what)) this.faults.push(what); }

  statement(s) {
    if (!s || typeof s !== 'object') return;
    if (!statementTypes.has(s.type)) return this.fault('statement of kind ' + s.type);
    if (s.type === 'select') return this.select(s);
    if (s.type === 'insert') {
      for (const row of (s.values && s.values.values) || []) for (const v of row.value || []) this.value(v);
      if (s.values && s.values.type === 'select') this.select(s.values);
      if (s.select) this.select(s.select);
    }
    if (s.type === 'update') {
      if ((s.table || []).some((t) => t.as)) this.fault('an alias on the table UPDATE names (UPDATE s ... FROM t s)');
      for (const set of s.set || []) this.value(set.value);
      this.from(s.from);
      this.condition(s.where);
    }
    if (s.type === 'delete') {
      if ((s.table || []).some((t) => t.addition && t.as))
        this.fault('an alias on the table DELETE FROM names (DELETE s FROM t s)');
      this.from(s.from);
      this.condition(s.where);
    }
    if (s.type === 'exec') for (const p of (s.parameters && s.parameters.value) || s.parameters || []) this.value(p.right || p);
    if (s.type === 'declare') for (const d of s.declare || []) if (d.definition) this.value(d.definition);
    if (s.limit && s.limit.value && s.limit.value.length) this.fault('LIMIT');
  }

  select(s, derived) {
    if (!s) return;
    if (Array.isArray(s)) return s.forEach((x) => this.select(x, derived));
    if (s.ast) return this.select(s.ast, derived);
    if (s.with) for (const w of s.with) {
      if (w.recursive) this.fault('WITH RECURSIVE');
      this.select(w.stmt && (w.stmt.ast || w.stmt), true);
    }
    if (s.limit && s.limit.value && s.limit.value.length) this.fault('LIMIT');
    if (derived && s.orderby && !s.top) this.fault('ORDER BY in a derived table or sub-query without TOP');
    for (const c of s.columns || []) if (c.expr) this.value(c.expr);
    this.from(s.from);
    this.condition(s.where);
    this.condition(s.having);
    for (const o of s.orderby || []) this.value(o.expr);
    for (const g of (s.groupby && s.groupby.columns) || []) this.value(g);
    this.grouping(s);
    this.aliasesInWhere(s);
    this.distinctOrder(s);
    if (s._next) this.select(s._next, derived);
  }

  // The select list's names, each to what it shows.
  static aliases(s) {
    return new Map((s.columns || []).filter((c) => c.as).map((c) => [String(c.as).toUpperCase(), c.expr]));
  }

  // A name the select list gives, which ORDER BY may use.
  static isShownName(aliases, e) {
    return e.type === 'column_ref' && !e.table && aliases.has(String(e.column).toUpperCase());
  }

  // A name the select list gives to something other than that column, where
  // the server knows only the tables' columns.
  static isAlias(aliases, e) {
    if (!Checker.isShownName(aliases, e)) return false;
    const shown = aliases.get(String(e.column).toUpperCase());
    return !(shown.type === 'column_ref' && sameColumn(shown, e));
  }

  aliasesInWhere(s) {
    const aliases = Checker.aliases(s);
    for (const c of columnsIn(s.where))
      if (Checker.isAlias(aliases, c) && !columnTypes.has(String(c.column).toUpperCase()))
        this.fault('a select-list alias used in WHERE');
  }

  // With DISTINCT the server sorts only by what the list shows.
  distinctOrder(s) {
    if (!s.distinct || !s.orderby) return;
    const aliases = Checker.aliases(s);
    const shown = (s.columns || []).map((c) => c.expr);
    for (const o of s.orderby) {
      const e = o.expr;
      if (e.type === 'number' || Checker.isShownName(aliases, e)) continue;
      const same = (c) => text(c) === text(e) || (c.type === 'column_ref' && e.type === 'column_ref' && sameColumn(c, e));
      if (!shown.some(same))
        this.fault('ORDER BY outside the select list of SELECT DISTINCT');
    }
  }

  from(items) {
    for (const f of items || []) {
      if (f.expr && (f.expr.ast || f.expr.type === 'select')) {
        if (!f.as) this.fault('a derived table without a name');
        this.select(f.expr.ast || f.expr, true);
      } else if (f.expr) {
        this.fault('a function in FROM: ' + name(f.expr).join('.'));
      }
      if (f.on) this.condition(f.on);
      if (f.using) this.fault('JOIN ... USING');
    }
  }

  // Where the server wants a true-or-false: a comparison, never a bare value.
  condition(e) {
    if (!e) return;
    if (e.type === 'bool') return this.fault('TRUE/FALSE as a value');
    if (!isPredicate(e)) return this.fault('a value used as a condition');
    this.expression(e, true);
  }

  // Where the server wants a value: never a comparison.
  value(e) {
    if (!e) return;
    if (isPredicate(e)) this.fault('a comparison used as a value');
    this.expression(e, false);
  }

  expression(e, predicate) {
    if (!e || typeof e !== 'object') return;
    if (Array.isArray(e)) return e.forEach((x) => this.value(x));
    if (e.ast) return this.select(e.ast, true);
    if (e.collate || (e.type === 'collate')) this.fault('COLLATE');
    switch (e.type) {
      case 'bool': return this.fault('TRUE/FALSE as a value');
      case 'binary_expr': return this.binary(e, predicate);
      case 'unary_expr':
        if (/EXISTS/i.test(e.operator)) return this.select(e.expr.ast || e.expr, true);
        return predicate && /NOT/i.test(e.operator) ? this.condition(e.expr) : this.value(e.expr);
      case 'function': return this.call(e);
      case 'aggr_func': return this.aggregate(e);
      case 'cast': return this.value(e.expr);
      case 'case': return this.caseOf(e);
      case 'column_ref':
        if (/^_?rowid_?$/i.test(String(e.column)) && !columnTypes.has(String(e.column).toUpperCase()))
          this.fault('rowid, SQLite\'s own row number');
        return undefined;
      case 'expr_list': return (e.value || []).forEach((x) => (x && x.ast ? this.select(x.ast, true) : this.value(x)));
      default:
    }
  }

  binary(e, predicate) {
    const op = e.operator;
    if (op === 'AND' || op === 'OR') {
      if (!predicate) return;
      this.emptyDatesBeside(chain(e, op), op);
      this.condition(e.left);
      this.condition(e.right);
      return;
    }
    const unset = noDateTest(e);
    if (unset && !this.dateTestsRead.has(e))
      this.fault('a date compared with NULL alone: ' + columnKey(unset) +
        ' (the other modules write 1 January 1900 for none: emptyDate)');
    const wrapped = wrappedEmptyDateTest(e);
    if (wrapped)
      this.fault('a date read for none through a function, which no index answers: ' + columnKey(wrapped) +
        ' (emptyDate)');
    if ((op === 'IS' || op === 'IS NOT') && !(e.right && (e.right.type === 'null' || e.right.value === null)))
      this.fault('IS with a value other than NULL');
    if ((op === 'IN' || op === 'NOT IN') && e.left && e.left.type === 'expr_list') this.fault('a row value (a, b) IN');
    if (comparisons.has(op) || /LIKE/.test(op)) this.textKey(e.left, e.right);
    if (/BETWEEN/.test(op) && e.right && e.right.type === 'expr_list') {
      e.right.value.forEach((x) => this.value(x));
      this.value(e.left);
      return;
    }
    if (comparisons.has(op)) this.numberAndWord(e.left, e.right);
    this.value(e.left);
    if (e.right && e.right.type === 'expr_list') this.expression(e.right, false);
    else this.value(e.right);
  }

  // A test of none beside the same column compared with the server's empty date reads the empty date too; so does
  // one of an OR's terms beside another that asks the same else of the line (a = ? AND x IS NULL OR a = ? AND x =
  // the empty date), which the embedded engine seeks term by term on an index of (a, x).
  emptyDatesBeside(terms, op) {
    const factors = (t) => (op === 'OR' ? chain(t, 'AND') : [t]);
    // Each bound value is a parameter of its own (@p1, @p2): the terms ask the same of any two.
    const same = (k, v) => (isParameter(v) ? '?' : v);
    const beside = (fs, f, column) => JSON.stringify(fs.filter((x) => x !== f), same) + '|' + columnKey(column);
    const compared = new Set();
    for (const t of terms) {
      const fs = factors(t);
      for (const f of fs) {
        const column = emptyDateTest(f);
        if (column) compared.add(beside(fs, f, column));
      }
    }
    for (const t of terms) {
      const fs = factors(t);
      for (const f of fs) {
        const unset = noDateTest(f);
        if (unset && compared.has(beside(fs, f, unset))) this.dateTestsRead.add(f);
      }
    }
  }

  // The server converts the word to the number's type and fails.
  numberAndWord(left, right) {
    const others = right && right.type === 'expr_list' ? right.value : [right];
    const isNumber = (x) => typeOf(x) === 'number';
    if ((isNumber(left) && others.some(isWord)) || (isWord(left) && others.some(isNumber)))
      this.fault('a number compared with a word');
  }

  // Text is bound as NVARCHAR: against a VARCHAR key the server converts the
  // column, row by row (a scan that holds every row it reads under a held read
  // or a write), and orders and compares by Unicode's rules, not the column's.
  textKey(left, right) {
    if (this.catalogue) return;
    const others = right && right.type === 'expr_list' ? right.value : [right];
    if ((isTextKey(left) && others.some(isBareText)) || (isBareText(left) && others.some(isTextKey)))
      this.fault('a text key compared with a bound value not cast AS VARCHAR');
  }

  call(e) {
    const parts = name(e);
    const f = parts[parts.length - 1].toUpperCase();
    const args = argsOf(e);
    if (/^(NOT )?EXISTS$/.test(parts.join('.').toUpperCase())) return args.forEach((a) => this.select(a.ast || a, true));
    // The parser reads NOT (a OR b) as a call of NOT.
    if (parts.length === 1 && f === 'NOT') return args.forEach((a) => this.condition(a));
    // A function named with its schema is one of the suite's own.
    if (parts.length === 1) {
      const counts = functions[f];
      if (!counts) this.fault('unknown function ' + parts[0] + '()');
      else if (args.length < counts[0] || args.length > counts[1])
        this.fault(parts[0] + '() with ' + args.length + ' argument' + (args.length === 1 ? '' : 's'));
    }
    if (datePartFirst.has(f) && isQuoted(args[0])) this.fault('a quoted date part in ' + parts[0] + '()');
    if ((f === 'ISNULL' || f === 'COALESCE') && typeOf(args[0]) === 'number' && args.slice(1).some(isWord))
      this.fault('a number replaced by a word in ' + parts[0] + '()');
    if (f === 'ROW_NUMBER' && e.over && !this.ordered(e.over)) this.fault('ROW_NUMBER() without ORDER BY in OVER');
    if (parts.length === 1 && aggregates.has(f)) this.aggregateOf(e, args);
    args.forEach((a, i) => (i === 0 && typeOrPartFirst.has(f) ? null : this.value(a)));
    if (e.over) this.over(e.over);
  }

  ordered(o) {
    const spec = o.as_window_specification && o.as_window_specification.window_specification;
    return !!(spec && spec.orderby && spec.orderby.length);
  }

  // The server aggregates neither a sub-query nor another aggregate.
  aggregateOf(e, args) {
    if (!e.over && args.some((a) => hasSubquery(a) || this.hasAggregate(a)))
      this.fault('an aggregate of a sub-query or an aggregate');
  }

  aggregate(e) {
    const f = String(e.name).toUpperCase();
    if (!functions[f]) this.fault('unknown function ' + e.name + '()');
    if (e.args && e.args.expr) this.aggregateOf(e, [e.args.expr]);
    if (e.args && e.args.expr && e.args.expr.type !== 'star') this.value(e.args.expr);
    if (e.over) this.over(e.over);
  }

  over(o) {
    const spec = o.as_window_specification && o.as_window_specification.window_specification;
    for (const x of (spec && spec.partitionby) || []) this.value(x.expr || x);
    for (const x of (spec && spec.orderby) || []) this.value(x.expr);
  }

  caseOf(e) {
    if (e.expr) this.value(e.expr);
    const kinds = new Set();
    for (const a of e.args || []) {
      if (a.type === 'when') (e.expr ? this.value(a.cond) : this.condition(a.cond));
      if (a.type === 'when' && e.expr) this.textKey(e.expr, a.cond);
      this.value(a.result);
      const t = typeOf(a.result);
      if (t) kinds.add(t);
    }
    if (kinds.has('text') && kinds.has('number')) this.fault('a CASE of text and numbers');
  }

  // With GROUP BY or an aggregate, every column shown is grouped or aggregated.
  grouping(s) {
    const groups = (s.groupby && s.groupby.columns) || [];
    const aliases = Checker.aliases(s);
    for (const g of groups)
      // A name the schema has is its column, whatever a shown column is called.
      if (g.type === 'column_ref' && !g.table && aliases.has(String(g.column).toUpperCase()) &&
          !columnTypes.has(String(g.column).toUpperCase())) {
        const shown = aliases.get(String(g.column).toUpperCase());
        if (!(shown.type === 'column_ref' && sameColumn(shown, g))) this.fault('GROUP BY an alias');
      }
    const aggregated = (s.columns || []).some((c) => this.hasAggregate(c.expr));
    if (!groups.length && !aggregated) return;
    const grouped = new Set(groups.map(text));
    const loose = (e) => {
      if (!e || typeof e !== 'object' || e.ast) return false;
      if (grouped.has(text(e)) || this.isAggregate(e)) return false;
      // A bound value (@p1) reads as a column to the parser: it is neither.
      if (e.type === 'column_ref') return e.column !== '*' && !String(e.column).startsWith('@') &&
        !groups.some((g) => g.type === 'column_ref' && sameColumn(g, e));
      if (e.type === 'function' && typeOrPartFirst.has(name(e).slice(-1)[0].toUpperCase()))
        return argsOf(e).slice(1).some(loose);
      return Object.entries(e).some(([k, v]) => k !== 'over' && (Array.isArray(v) ? v.some(loose) : loose(v)));
    };
    for (const c of s.columns || []) if (loose(c.expr)) this.fault('a column neither grouped nor aggregated');
    for (const o of s.orderby || [])
      if (!Checker.isShownName(aliases, o.expr) && loose(o.expr))
        this.fault('ORDER BY a column neither grouped nor aggregated');
  }

  isAggregate(e) {
    return e && (e.type === 'aggr_func' || (e.type === 'function' && !e.over && name(e).length === 1 &&
      aggregates.has(name(e)[0].toUpperCase())));
  }

  hasAggregate(e) {
    if (!e || typeof e !== 'object' || e.ast) return false;
    if (this.isAggregate(e) && !e.over) return true;
    return Object.values(e).some((v) => (Array.isArray(v) ? v.some((x) => this.hasAggregate(x)) : this.hasAggregate(v)));
  }
}

// Forms the tree no longer shows.
function textFaults(sql) {
  const bare = sql.replace(/'(?:[^']|'')*'/g, "''");
  const found = [];
  if (/^\s*BEGIN\s+(IMMEDIATE|DEFERRED|EXCLUSIVE)\b/i.test(bare)) found.push('BEGIN ' + RegExp.$1.toUpperCase());
  if (/^\s*BEGIN\s*;?\s*$/i.test(bare)) found.push('BEGIN without TRANSACTION');
  if (/(^|[^\w.\]])[xX]''/.test(bare)) found.push("a blob literal x'..'");
  // A lock taken by writing: the suite's triggers fire and its audit sees the row changed.
  const set = /^\s*UPDATE\b[\s\S]*?\bSET\b([\s\S]*?)(?:\bWHERE\b|\bFROM\b|$)/i.exec(bare);
  const toItself = (a) => {
    const m = /^\s*(?:\w+\.)?\[?(\w+)\]?\s*=\s*(?:\w+\.)?\[?(\w+)\]?\s*$/.exec(a);
    return m && m[1].toLowerCase() === m[2].toLowerCase();
  };
  if (set && set[1].split(',').some(toItself)) found.push('a column set to itself');
  return found;
}

// ---- Widths: every text a statement writes fits its column or its procedure's parameter ----
// The server refuses a text longer than its VARCHAR column (error 8152), cuts one longer than a
// procedure's parameter without a word, and keeps only code page 1252 in either.
const parameterWidths = new Map();  // procedure, upper-cased and without its database: [[parameter, width]]
function readProcedures(file) {
  for (const [procedure, parameters] of Object.entries(JSON.parse(fs.readFileSync(file, 'utf8'))))
    parameterWidths.set(procedure.toUpperCase(), parameters);
}

// The position of the bound value a written expression is; -1 for anything else.
const boundIndex = (e) => (isParameter(e) ? Number(String(e.column).slice(2)) - 1 : -1);

class WidthCheck {
  // sent: for each bound value, its longest text ("longest") and whether one held a character outside
  // code page 1252 ("foreign", the positions that did).
  constructor(sent, fault) { this.longest = sent.longest || []; this.foreign = new Set(sent.foreign || []); this.fault = fault; }

  written(e, width, what) {
    const i = boundIndex(e);
    if (i < 0) return;
    const n = this.longest[i];
    if (width && n > width) this.fault('a text of ' + n + ' characters for ' + what + ' (at most ' + width + ')');
    if (this.foreign.has(i)) this.fault('a character outside code page 1252 for ' + what);
  }

  column(db, table, column, e) {
    const t = String(table).toUpperCase();
    const columns = widths.get(String(db || '').toUpperCase() + '.' + t) || widths.get(t);
    this.written(e, columns && columns.get(String(column).toUpperCase()), table + '.' + column);
  }

  statement(s) {
    if (s.type === 'insert') this.insert(s);
    if (s.type === 'update') this.update(s);
    if (s.type === 'exec') this.exec(s);
  }

  insert(s) {
    const into = (s.table || [])[0];
    if (!into) return;
    const columns = (s.columns || []).map((c) => (typeof c === 'string' ? c : c.column || c.value));
    const rows = s.values && s.values.type === 'values' ? s.values.values.map((r) => r.value || [])
      : s.values && s.values.type === 'select' ? [(s.values.columns || []).map((c) => c.expr)] : [];
    for (const row of rows) row.forEach((e, i) => columns[i] && this.column(into.db, into.table, columns[i], e));
  }

  update(s) {
    const named = (s.table || [])[0];
    if (!named) return;
    const aliased = (s.from || []).find((f) => f.as && String(f.as).toUpperCase() === String(named.table).toUpperCase());
    const target = aliased || named;
    for (const set of s.set || []) this.column(target.db, target.table, set.column, set.value);
  }

  exec(s) {
    const procedure = String((s.module && s.module.table) || '').toUpperCase();
    const parameters = parameterWidths.get(procedure);
    if (!parameters) return;
    for (const p of s.parameters || []) {
      // A value given by position was named @aN here.
      const position = /^a(\d+)$/.exec(p.name);
      const declared = position ? parameters[Number(position[1]) - 1]
        : parameters.find(([n]) => n.toUpperCase() === '@' + String(p.name).toUpperCase());
      if (declared) this.written(p.value, declared[1], s.module.table + ' ' + declared[0]);
    }
  }
}

// ---- The rights a script grants ----
// The parser reads neither: GRANT of table or procedure rights to a role, and the role made where none stands.
const grantForm = /^GRANT\s+((?:SELECT|INSERT|UPDATE|DELETE|EXECUTE)(?:\s*,\s*(?:SELECT|INSERT|UPDATE|DELETE|EXECUTE))*)\s+ON\s+dbo\.(\w+)\s+TO\s+(\w+)$/i;
const roleForm = /^IF\s+DATABASE_PRINCIPAL_ID\s*\(\s*N'(\w+)'\s*\)\s+IS\s+NULL\s+CREATE\s+ROLE\s+(\w+)$/i;

// What is wrong with a grant in the database the script is in: rights of another kind than its object's, or an
// object the schema and the program's procedures do not know.
function grantFault(grant, database) {
  const object = grant[2].toUpperCase();
  const rights = grant[1].split(',').map((r) => r.trim().toUpperCase());
  const isProcedure = parameterWidths.has(object);
  const isTable = knownTables.has(database + '.' + object);
  if (!isProcedure && !isTable) return 'a grant on ' + database + '.' + grant[2] + ', which the schema and the procedures do not know';
  if (isTable && rights.includes('EXECUTE')) return 'EXECUTE on the table ' + grant[2];
  if (!isTable && rights.some((r) => r !== 'EXECUTE')) return rights.join(', ') + ' on the procedure ' + grant[2];
  return null;
}

function check(sent) {
  const sql = typeof sent === 'string' ? sent : sent.sql;
  const faults = textFaults(sql);
  if (faults.length) return faults;
  const checker = new Checker(/\b(sys|INFORMATION_SCHEMA)\.\w/i.test(sql));
  const widthCheck = new WidthCheck(typeof sent === 'string' ? {} : sent, (what) => checker.fault(what));
  let database = 'INVENTORY';
  for (const part of splitBatch(serverToParser(sql))) {
    if (/^(BEGIN\s+TRAN(SACTION)?|((IF\s+@@TRANCOUNT\s*>\s*0\s+)?ROLLBACK|COMMIT)(\s+TRAN(SACTION)?)?)$/i.test(part)) continue;
    const use = /^USE\s+(\w+)$/i.exec(part);
    if (use) database = use[1].toUpperCase();
    const role = roleForm.exec(part);
    if (role) {
      if (role[1].toUpperCase() !== role[2].toUpperCase()) checker.fault('a role made under another name than the one looked for');
      continue;
    }
    const grant = grantForm.exec(part);
    if (grant) {
      const fault = grantFault(grant, database);
      if (fault) checker.fault(fault);
      continue;
    }
    // SET @v = x is read as the value it assigns.
    const statement = /^EXEC/i.test(part) ? execToParser(part) : part.replace(/^SET\s+@(\w+)\s*=\s*(.*)$/is, 'SELECT $2 AS $1');
    let tree;
    try {
      tree = parser.astify(statement, dialect);
    } catch (e) {
      checker.fault('not T-SQL: ' + e.message.split('\n')[0].slice(0, 160));
      continue;
    }
    for (const s of Array.isArray(tree) ? tree : [tree]) {
      checker.statement(s);
      if (s && typeof s === 'object') widthCheck.statement(s);
    }
  }
  return checker.faults;
}

// ---- The rights a login needs to run a statement ----
// "RIGHT DATABASE.OBJECT" in capitals; an object named without its database is INVENTORY's.
const databaseOf = (db) => (!db || db === 'null' ? 'INVENTORY' : String(db).split('.')[0].toUpperCase());

// Each table the tree names under an alias, by the alias.
function tablesByAlias(e, found = new Map()) {
  if (!e || typeof e !== 'object') return found;
  if (Array.isArray(e)) { e.forEach((x) => tablesByAlias(x, found)); return found; }
  if (typeof e.table === 'string' && e.as) found.set(String(e.as).toUpperCase(), { db: e.db, table: e.table });
  Object.values(e).forEach((v) => tablesByAlias(v, found));
  return found;
}

// Each function the tree calls by its schema (dbo.Fn_...): a user function, which takes EXECUTE.
function userFunctions(e, found = []) {
  if (!e || typeof e !== 'object') return found;
  if (Array.isArray(e)) { e.forEach((x) => userFunctions(x, found)); return found; }
  if (e.type === 'function' && e.name && e.name.schema && e.name.name)
    found.push(e.name.name.map((p) => p.value).join('.').toUpperCase());
  Object.values(e).forEach((v) => userFunctions(v, found));
  return found;
}

function rightsOf(sent, rights) {
  const sql = typeof sent === 'string' ? sent : sent.sql;
  // What the parser is given names a function, or a table followed by its columns, as dbo.name: each name's
  // database as written.
  const written = new Map();
  for (const m of sql.matchAll(/\b(\w+)\.(?:dbo)?\.(\w+)/g)) written.set(m[2].toUpperCase(), m[1].toUpperCase());
  for (const part of splitBatch(serverToParser(sql))) {
    if (/^(BEGIN\s+TRAN|COMMIT|ROLLBACK|IF\s+@@TRANCOUNT|SET\s)/i.test(part)) continue;
    const exec = /^EXEC(?:UTE)?\s+([\w.\[\]]+)/i.exec(part);
    if (exec) {
      // procedure, dbo.procedure, or database.dbo.procedure
      const names = exec[1].replace(/[\[\]]/g, '').split('.');
      rights.add('EXECUTE ' + databaseOf(names.length > 2 ? names[0] : null) + '.' + names[names.length - 1].toUpperCase());
      continue;
    }
    let parsed;
    try { parsed = parser.parse(part, dialect); } catch (e) { continue; }
    const aliases = tablesByAlias(parsed.ast);
    for (const entry of parsed.tableList || []) {
      const [op, db, table] = entry.split('::');
      if (!['select', 'insert', 'update', 'delete'].includes(op)) continue;
      // The catalogue (sys, INFORMATION_SCHEMA) shows each login what it has rights on.
      if (/(^|\.)(sys|INFORMATION_SCHEMA)$/i.test(db) || /^[#@]/.test(table)) continue;
      const named = (db === 'null' && aliases.get(table.toUpperCase())) ||
        { db: /^dbo$/i.test(db) ? written.get(table.toUpperCase()) : db, table };
      const object = databaseOf(named.db) + '.' + String(named.table).toUpperCase();
      rights.add(op.toUpperCase() + ' ' + object);
      if (op === 'update' || op === 'delete') rights.add('SELECT ' + object);
    }
    for (const f of userFunctions(parsed.ast)) rights.add('EXECUTE ' + (written.get(f) || 'INVENTORY') + '.' + f);
  }
}

function main() {
  const args = process.argv.slice(2);
  const rightsOnly = args[0] === '--rights';
  const [input, ...files] = rightsOnly ? args.slice(1) : args;
  files.filter((f) => f.endsWith('.sql')).forEach(readSchema);
  files.filter((f) => f.endsWith('.json')).forEach(readProcedures);
  const statements = JSON.parse(fs.readFileSync(input, 'utf8'));
  if (rightsOnly) {
    const rights = new Set();
    statements.forEach((s) => rightsOf(s, rights));
    process.stdout.write(JSON.stringify([...rights].sort()) + '\n');
    return;
  }
  process.stdout.write(JSON.stringify(statements.map(check)) + '\n');
}

main();
