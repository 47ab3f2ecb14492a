// What the page's tests share: where the built site, the command-line tool
// and the evaluation addresses are, and the engine ready to use.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const repo = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.ADDR2EN_SITE || path.join(repo, 'build-web', 'site'));
const cli = path.resolve(process.env.ADDR2EN_CLI || path.join(repo, 'build', 'bin', 'addr2en'));
const devSet = path.resolve(repo, '..', 'shared', 'eval', 'dev.tsv');

const shippedKey = fs.readFileSync(path.join(site, 'key.txt'));
const shippedPy = fs.readFileSync(path.join(site, 'py.txt'));
const Engine = require(path.join(site, 'engine.js'));
const createModule = require(path.join(site, 'addr2en.js'));

// The Chinese addresses of the evaluation set, or null when it is not beside
// the repository.
function devAddresses() {
  if (!fs.existsSync(devSet)) return null;
  return fs
    .readFileSync(devSet, 'utf8')
    .split('\n')
    .slice(1)
    .filter((line) => line.includes('\t'))
    .map((line) => line.split('\t')[1]);
}

// A new engine with the shipped tables, or with the tables given as bytes.
async function newEngine(tables = {}) {
  const engine = await Engine.create(createModule, {
    wasmBinary: fs.readFileSync(path.join(site, 'addr2en.wasm')),
  });
  engine.setTable('key.txt', tables.key || shippedKey);
  engine.setTable('py.txt', tables.py || shippedPy);
  return engine;
}

// The command-line tool's answer: {status, stdout, stderr}, output as bytes.
function runCli(args, input) {
  try {
    const stdout = execFileSync(cli, args, { input, maxBuffer: 1 << 28, stdio: 'pipe' });
    return { status: 0, stdout, stderr: '' };
  } catch (failure) {
    if (typeof failure.status !== 'number') throw failure;
    return { status: failure.status, stdout: failure.stdout, stderr: failure.stderr.toString() };
  }
}

// GBK (GB18030) bytes of `text`, as a table written on the desktop holds it.
function gbk(text) {
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', 'GB18030'], { input: Buffer.from(text, 'utf8'), maxBuffer: 1 << 28 });
}

// The tool's answer with the tables given as bytes, written to a folder of
// their own for the run.
function runCliWithTables(tables, args, input) {
  const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'addr2en-web-'));
  try {
    const options = [];
    for (const [name, bytes] of Object.entries(tables)) {
      const file = path.join(dir, name + '.txt');
      fs.writeFileSync(file, bytes);
      options.push('--' + name, file);
    }
    return runCli([...options, ...args], input);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Debian's python, with its openpyxl: the independent reader of the .xlsx
// files the page writes (a python from elsewhere may lack the module).
const python = process.env.ADDR2EN_PYTHON || '/usr/bin/python3';
const xlsxTool = path.join(__dirname, 'xlsx_tool.py');

// Writes the tests' order workbook to `file`.
function makeOrderWorkbook(file) {
  execFileSync(python, [xlsxTool, 'make', file]);
}

// What openpyxl reads of the workbook `file` (see xlsx_tool.py).
function readWorkbook(file) {
  return JSON.parse(execFileSync(python, [xlsxTool, 'dump', file], { maxBuffer: 1 << 28 }).toString());
}

// The English addr2en gives for one address of an order file: a line, or
// with a line break inside, the address taken whole.
function englishOfAddress(address) {
  const whole = /[\r\n]/.test(address);
  const answer = runCli(whole ? ['--whole'] : [], Buffer.from(whole ? address : address + '\n'));
  if (answer.status !== 0) throw new Error(answer.stderr);
  return whole ? answer.stdout.toString() : answer.stdout.toString().replace(/\n$/, '');
}

// The address of an order row: the fields in order, one equal to the one
// before it taken once.
const joinedAddress = (fields) => fields.filter((field, i) => i === 0 || field !== fields[i - 1]).join('');

// The order workbook of makeOrderWorkbook as openpyxl should read it after
// the page converted columns D to G: a column H inserted with the English,
// every cell, width, range and reference at H or right of it one column
// further, the rest as it was. `before` is what openpyxl read of the
// workbook the page was given.
function expectedOrderWorkbook(before) {
  const letters = (index) => String.fromCharCode(65 + index);
  const moved = (ref) => ref.replace(/([A-Z])(\d+)/g, (m, column, row) => (column >= 'H' ? letters(column.charCodeAt(0) - 64) : column) + row);
  const expected = JSON.parse(JSON.stringify(before));
  const orders = expected.sheets[0];
  const cells = {};
  for (const [ref, cell] of Object.entries(orders.cells)) cells[moved(ref)] = cell;
  const rows = Object.keys(orders.cells).filter((ref) => /^D\d+$/.test(ref)).map((ref) => Number(ref.slice(1)));
  for (const row of rows) {
    const address = row === 1 ? 'English address' : englishOfAddress(joinedAddress(['D', 'E', 'F', 'G'].map((c) => orders.cells[c + row].value)));
    cells['H' + row] = Object.assign({}, orders.cells['G' + row], { value: address, comment: null });
  }
  // Formulas, by hand: the references to columns H and right of them.
  Object.assign(cells.K2, { value: '=J2*2' });
  Object.assign(cells.K3, { value: '=J3*2' });
  Object.assign(cells.K4, { value: '=J4*2' });
  Object.assign(cells.K5, { value: '=J5*2' });
  Object.assign(cells.I7, { value: '=SUM(J2:J5)' });
  orders.cells = cells;
  orders.widths = { G: 36, H: 36, I: 14, J: 11 };
  const table = orders.tables.OrderTable;
  table.ref = 'A1:K5';
  table.columns.splice(7, 0, 'English address');
  table.filtered = [8];
  orders.validations = ['J2:J5 0'];
  orders.conditional = ['J2:J5'];
  const summary = expected.sheets[1];
  summary.cells.B1.value = '=SUM(Orders!J2:J5)';
  summary.cells.B2.value = "='Orders'!I2";
  expected.names.Amounts = 'Orders!$J$2:$J$5';
  return expected;
}

// A small, seeded random source, so a failing case can be made again.
function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Addresses made of the tables' own words and characters, with the things
// that trip converters: digits of both widths, commas of both widths,
// blanks and tabs, characters outside both tables, four-byte characters,
// parentheses, and empty lines.
function generatedAddresses(count, seed) {
  const gb = new TextDecoder('gb18030');
  const random = seededRandom(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const keywords = gb
    .decode(shippedKey)
    .split(/\r?\n/)
    .map((line) => line.slice(1, line.indexOf(' ')))
    .filter((word) => word.length > 0);
  const characters = Array.from(gb.decode(shippedPy).matchAll(/^(\S)[a-zü]/gmu), (m) => m[1]);
  const extras = [
    ',', '，', '、', ' ', '\t', '　', '-', '(', ')', '#', '号', '12', '３５', 'B',
    '𠀀', '𪚥', '😀', 'é', '€', '丶', '〇', '\u3000', 'A座', '1-2-3',
  ];
  const addresses = [];
  for (let i = 0; i < count; i++) {
    const parts = [];
    const length = Math.floor(random() * 14);
    for (let p = 0; p < length; p++) {
      const roll = random();
      if (roll < 0.4) parts.push(pick(keywords));
      else if (roll < 0.75) parts.push(pick(characters));
      else if (roll < 0.9) parts.push(pick(extras));
      else parts.push(String(Math.floor(random() * 10000)));
    }
    addresses.push(parts.join(''));
  }
  return addresses;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain',
};

// A static server for the site on 127.0.0.1, as any static host serves it.
function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {
  repo, site, cli, devSet, devAddresses, shippedKey, shippedPy,
  newEngine, serveSite, runCli, runCliWithTables, gbk, generatedAddresses,
  makeOrderWorkbook, readWorkbook, expectedOrderWorkbook, englishOfAddress, joinedAddress,
};
