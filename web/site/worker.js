// Runs the engine off the page's thread, so the page stays responsive
// through a long list of addresses.
//
// Messages in:  {type: 'convert', id, text}
//               {type: 'batch', id, text}            one address per line
//               {type: 'open-table', id, name, bytes} a CSV or .xlsx order file
//               {type: 'convert-table', id, columns, header}  the file opened last
//               {type: 'cancel', id}                 stops a batch
//               {type: 'table', name, bytes}         the user's own table
//               {type: 'shipped-tables'}             back to the shipped ones
// Messages out: {type: 'ready', steps} or {type: 'load-failed', message}
//               {type: 'converted', id, ok, text | message, took}  took: ms in the engine
//               {type: 'progress', id, done, total}  lines done so far
//               {type: 'batch-done', id, ok, text | message, lines}
//               {type: 'table-opened', id, ok, table | message}  table: OrderFile.describe
//               {type: 'table-done', id, ok, file, name, preview, text, rows | message}
//                 file: a Blob; preview: the new column's first rows;
//                 text: the new column below the headers, a line each
//               {type: 'cancelled', id}
//               {type: 'table-set', name}
'use strict';

// The tables are asked for before the scripts load, so both arrive at once.
const tableRequests = { 'key.txt': fetchBytes('key.txt'), 'py.txt': fetchBytes('py.txt') };
importScripts('addr2en.js', 'engine.js');

// Lines converted between two looks at the message queue: small enough that
// a single conversion or a cancel waits no more than a few milliseconds.
const LINES_PER_CHUNK = 500;

let engine = null;
const shipped = {};
const queue = []; // messages that arrived before the engine was ready
let batch = null; // the batch under way: {id, lines, next, results, cancelled} or {id, job, table, cancelled}
let table = null; // the order file opened last (OrderFile)
// Rows of an opened file the page shows.
const PREVIEW_ROWS = 8;
const tablesAfterBatch = []; // table changes held back until the batch ends

async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
  return new Uint8Array(await response.arrayBuffer());
}

async function start() {
  // Milliseconds since the worker started, at each step, for the benchmark.
  const steps = { origin: performance.timeOrigin, scripts: performance.now() };
  try {
    const [created, key, py] = await Promise.all([
      Addr2enEngine.create(createAddr2enModule).then((made) => {
        steps.module = performance.now();
        return made;
      }),
      tableRequests['key.txt'],
      tableRequests['py.txt'].then((bytes) => {
        steps.tables = performance.now();
        return bytes;
      }),
    ]);
    shipped['key.txt'] = key;
    shipped['py.txt'] = py;
    created.setTable('key.txt', key);
    created.setTable('py.txt', py);
    created.prepare();
    steps.prepared = performance.now();
    engine = created;
    postMessage({ type: 'ready', steps });
    while (queue.length) handle(queue.shift());
  } catch (failure) {
    postMessage({ type: 'load-failed', message: String(failure && failure.message ? failure.message : failure) });
  }
}

// The lines of `text` as addresses, as the command-line tool reads them: LF
// or CR LF ends a line, and a break at the very end adds no empty line.
function splitLines(text) {
  const lines = text.split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

function applyTable(message) {
  if (message.type === 'table') {
    engine.setTable(message.name, message.bytes);
  } else {
    engine.setTable('key.txt', shipped['key.txt']);
    engine.setTable('py.txt', shipped['py.txt']);
  }
  engine.prepare();
  postMessage({ type: 'table-set', name: message.type === 'table' ? message.name : null });
}

function runBatchChunk(current) {
  if (current !== batch) {
    // A newer batch took its place.
    postMessage({ type: 'cancelled', id: current.id });
    return;
  }
  if (current.cancelled) {
    batch = null;
    postMessage({ type: 'cancelled', id: current.id });
    afterBatch();
    return;
  }
  const end = Math.min(current.next + LINES_PER_CHUNK, current.lines.length);
  const result = engine.convertLines(current.lines.slice(current.next, end).join('\n'));
  if (!result.ok) {
    batch = null;
    postMessage({ type: 'batch-done', id: current.id, ok: false, message: result.message });
    afterBatch();
    return;
  }
  current.results.push(result.text);
  current.next = end;
  postMessage({ type: 'progress', id: current.id, done: end, total: current.lines.length });
  if (end < current.lines.length) {
    // Let waiting messages in before the next chunk.
    setTimeout(runBatchChunk, 0, current);
    return;
  }
  batch = null;
  postMessage({ type: 'batch-done', id: current.id, ok: true, text: current.results.join(''), lines: current.lines.length });
  afterBatch();
}

// The order files' code, and for an .xlsx file its ZIP library, load only
// when such a file is opened: the page's first load stays small.
function openTable(message) {
  try {
    if (!self.OrderFile) importScripts('order-file.js');
    const bytes = new Uint8Array(message.bytes);
    if (bytes[0] === 0x50 && bytes[1] === 0x4b && !self.OrderXlsx) importScripts('fflate.js', 'order-xlsx.js');
    table = OrderFile.open(message.name, bytes);
    postMessage({ type: 'table-opened', id: message.id, ok: true, table: OrderFile.describe(table, PREVIEW_ROWS) });
  } catch (failure) {
    table = null;
    postMessage({ type: 'table-opened', id: message.id, ok: false, message: failure.message || String(failure) });
  }
}

function runTableChunk(current) {
  if (current !== batch || current.cancelled) {
    if (current === batch) {
      batch = null;
      afterBatch();
    }
    postMessage({ type: 'cancelled', id: current.id });
    return;
  }
  const problem = current.job.step(engine, LINES_PER_CHUNK);
  const total = current.job.total;
  if (problem === null) postMessage({ type: 'progress', id: current.id, done: current.job.next(), total });
  if (problem === null && !current.job.finished()) {
    setTimeout(runTableChunk, 0, current);
    return;
  }
  batch = null;
  if (problem !== null) {
    postMessage({ type: 'batch-done', id: current.id, ok: false, message: problem });
  } else {
    const decoder = new TextDecoder(current.table.gb18030 ? 'gb18030' : 'utf-8');
    const english = current.job.english.map((bytes) => (bytes ? decoder.decode(bytes) : ''));
    // One string crosses to the page's thread far quicker than many.
    const text = english.slice(current.header ? 1 : 0).join('\n') + '\n';
    try {
      const file = current.job.file();
      postMessage({ type: 'table-done', id: current.id, ok: true, file, name: current.table.outputName, preview: english.slice(0, PREVIEW_ROWS), text, rows: total });
    } catch (failure) {
      postMessage({ type: 'table-done', id: current.id, ok: false, message: failure.message || String(failure) });
    }
  }
  afterBatch();
}

function afterBatch() {
  while (tablesAfterBatch.length && !batch) applyTable(tablesAfterBatch.shift());
}

function handle(message) {
  switch (message.type) {
    case 'convert': {
      const started = performance.now();
      const result = engine.convert(message.text);
      postMessage(Object.assign({ type: 'converted', id: message.id, took: performance.now() - started }, result));
      break;
    }
    case 'batch': {
      const lines = splitLines(message.text);
      batch = { id: message.id, lines, next: 0, results: [], cancelled: false };
      postMessage({ type: 'progress', id: message.id, done: 0, total: lines.length });
      setTimeout(runBatchChunk, 0, batch);
      break;
    }
    case 'open-table':
      openTable(message);
      break;
    case 'convert-table': {
      if (!table) break;
      let job;
      try {
        job = OrderFile.job(table, message.columns, message.header);
      } catch (failure) {
        postMessage({ type: 'batch-done', id: message.id, ok: false, message: failure.message });
        break;
      }
      batch = { id: message.id, job, table, header: message.header, cancelled: false };
      postMessage({ type: 'progress', id: message.id, done: job.next(), total: job.total });
      setTimeout(runTableChunk, 0, batch);
      break;
    }
    case 'cancel':
      if (batch && batch.id === message.id) batch.cancelled = true;
      break;
    case 'table':
    case 'shipped-tables':
      if (batch) {
        tablesAfterBatch.push(message);
      } else {
        applyTable(message);
      }
      break;
  }
}

onmessage = (event) => {
  if (engine) {
    handle(event.data);
  } else {
    queue.push(event.data);
  }
};

start();
