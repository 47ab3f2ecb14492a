// What the page's tests share: where the built site, the command-line tool
// and the evaluation addresses are, and the engine ready to use.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const repo = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.ADDR2EN_SITE || path.join(repo, 'build-web', 'site'));
const cli = path.resolve(process.env.ADDR2EN_CLI || path.join(repo, 'build', 'bin', 'addr2en'));
const devSet = path.resolve(repo, '..', 'shared', 'eval', 'dev.tsv');

const Engine = require(path.join(site, 'engine.js'));
const createModule = require(path.join(site, 'addr2en.js'));

// A new engine with the shipped tables, or with the tables given as bytes.
async function newEngine(tables = {}) {
  const engine = await Engine.create(createModule, {
    wasmBinary: fs.readFileSync(path.join(site, 'addr2en.wasm')),
  });
  engine.setTable('key.txt', tables.key || fs.readFileSync(path.join(site, 'key.txt')));
  engine.setTable('py.txt', tables.py || fs.readFileSync(path.join(site, 'py.txt')));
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
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', 'GB18030'], { input: Buffer.from(text, 'utf8') });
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

module.exports = { repo, site, cli, devSet, newEngine, runCli, runCliWithTables, gbk, seededRandom };
