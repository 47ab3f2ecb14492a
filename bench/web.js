// Measures the web page against its budget: what it loads (gzip), how soon
// it is ready after the load event, how long one conversion takes, and a
// file of 100,000 addresses, in the system's Chromium from a local server.
//
//   scripts/build-web && (cd web && npm ci) && node bench/web.js
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('../web/node_modules/puppeteer-core');
const { site, devAddresses, gbk, generatedAddresses, serveSite, newEngine } = require('../web/test/support.js');

const RUNS = 7;
// How long a new window is left to finish starting before the page opens.
const SETTLE_MS = 2000;
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => value.toFixed(1) + ' ms';

function loadedFiles() {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const fromPage = Array.from(html.matchAll(/(?:src|href)="([^":#]+)"/g), (m) => m[1]);
  // The worker's own loads, and the offline worker's.
  return ['index.html', ...fromPage, 'worker.js', 'addr2en.js', 'engine.js', 'addr2en.wasm', 'key.txt', 'py.txt', 'offline.js'];
}

async function main() {
  console.log('== what the page loads (gzip -9)');
  let total = 0;
  for (const file of new Set(loadedFiles())) {
    const bytes = fs.readFileSync(path.join(site, file));
    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
    total += gzipped;
    console.log(`  ${file.padEnd(14)} ${String(bytes.length).padStart(8)} B  ${String(gzipped).padStart(7)} B gzip`);
  }
  console.log(`  total ${(total / 1024).toFixed(1)} KiB gzip (${total} B)`);

  // CPU time as well as wall-clock time: on a busy machine the wall clock
  // measures the other programs too.
  const cpuMs = (since) => {
    const used = process.cpuUsage(since);
    return (used.user + used.system) / 1000;
  };
  console.log('== the module in node: start with the tables read (cold)');
  let wall = performance.now();
  let cpu = process.cpuUsage();
  const engine = await newEngine();
  engine.prepare();
  console.log(`  ${ms(performance.now() - wall)} wall, ${ms(cpuMs(cpu))} CPU`);

  console.log('== the module in node: 100,000 generated addresses, 500 lines a call');
  const many = generatedAddresses(100000, 11);
  wall = performance.now();
  cpu = process.cpuUsage();
  for (let at = 0; at < many.length; at += 500) engine.convertLines(many.slice(at, at + 500).join('\n'));
  console.log(`  ${ms(performance.now() - wall)} wall, ${ms(cpuMs(cpu))} CPU`);

  console.log('== one conversion in the module (node), the evaluation addresses');
  const addresses = devAddresses() || generatedAddresses(200, 3);
  let slowest = 0;
  const started = performance.now();
  for (let round = 0; round < 5; round++) {
    for (const address of addresses) {
      const t = performance.now();
      engine.convert(address);
      slowest = Math.max(slowest, performance.now() - t);
    }
  }
  console.log(`  mean ${ms((performance.now() - started) / (5 * addresses.length))}, slowest ${ms(slowest)}`);

  const server = await serveSite();
  const origin = `http://127.0.0.1:${server.address().port}`;
  // Without the DevTools network capture, which keeps a copy of every
  // response for the inspector: on the worker's thread that took 70 ms for
  // the keyword table alone. A visitor has no inspector open.
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, networkEnabled: false, args: ['--no-sandbox'] });
  try {
    // Each load is a first visit: a new browser context, with no cache and
    // no offline worker. A new context opens a window of its own, and the
    // browser's own window interface starts in it (renderers of its own that
    // take over a second of CPU here); a visitor's window is already open.
    // So the page is opened in a window that has settled, and, for
    // comparison, in one opened together with it.
    for (const settled of [true, false]) {
      console.log(`== ready after the load event, Chromium, ${RUNS} first visits, ${settled ? 'window already open' : 'window opened with the page'}`);
      const afterLoad = [];
      const afterStart = [];
      for (let run = 0; run < RUNS; run++) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        if (settled) await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
        await page.goto(origin + '/index.html', { waitUntil: 'load' });
        await page.waitForSelector('html[data-ready="true"]');
        const times = await page.evaluate(() => {
          const navigation = performance.getEntriesByType('navigation')[0];
          return { ready: window.addr2enReadyAt, load: navigation.loadEventEnd, asked: window.addr2enWorkerAskedAt, workerStart: window.addr2enWorkerSteps.origin - performance.timeOrigin, steps: window.addr2enWorkerSteps };
        });
        console.log('  page ms: load', Math.round(times.load), 'worker asked', Math.round(times.asked), 'worker started', Math.round(times.workerStart), 'ready', Math.round(times.ready), '; worker steps', JSON.stringify(times.steps, (k, v) => (k === 'origin' ? undefined : typeof v === 'number' ? Math.round(v) : v)));
        afterLoad.push(Math.max(0, times.ready - times.load));
        afterStart.push(times.ready);
        await context.close();
      }
      console.log(`  median ${ms(median(afterLoad))} after load (${ms(median(afterStart))} after navigation start); worst ${ms(Math.max(...afterLoad))}`);
    }

    console.log('== one conversion through the page\'s worker, Chromium');
    const page = await browser.newPage();
    await page.goto(origin + '/index.html', { waitUntil: 'load' });
    await page.waitForSelector('html[data-ready="true"]');
    const roundTrip = await page.evaluate(async (list) => {
      const worker = new Worker('worker.js');
      await new Promise((resolve) => { worker.onmessage = (e) => e.data.type === 'ready' && resolve(); });
      const times = [];
      const inEngine = [];
      for (let round = 0; round < 5; round++) {
        for (const text of list) {
          const t = performance.now();
          const took = await new Promise((resolve) => {
            worker.onmessage = (e) => e.data.type === 'converted' && resolve(e.data.took);
            worker.postMessage({ type: 'convert', id: 1, text });
          });
          times.push(performance.now() - t);
          inEngine.push(took);
        }
      }
      worker.terminate();
      const summary = (values) => {
        values.sort((a, b) => a - b);
        return { median: values[values.length >> 1], p99: values[Math.floor(values.length * 0.99)], max: values[values.length - 1] };
      };
      return { roundTrip: summary(times), engine: summary(inEngine) };
    }, addresses);
    for (const [what, figures] of [['press to result', roundTrip.roundTrip], ['in the engine', roundTrip.engine]]) {
      console.log(`  ${what}: median ${ms(figures.median)}, 99th percentile ${ms(figures.p99)}, slowest ${ms(figures.max)}`);
    }

    console.log('== 100,000 addresses from a file, Chromium');
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'addr2en-bench-'));
    const file = path.join(dir, 'addresses.txt');
    fs.writeFileSync(file, gbk(generatedAddresses(100000, 11).join('\n') + '\n'));
    await page.evaluate(() => {
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
      }).observe({ type: 'longtask' });
    });
    await page.click('#tab-batch');
    const chosen = performance.now();
    await (await page.$('#batch-file')).uploadFile(file);
    await page.waitForFunction(() => /addresses\.txt/.test(document.getElementById('batch-status').textContent), { timeout: 60000 });
    const readSeconds = (performance.now() - chosen) / 1000;
    await page.evaluate(() => { window.longestTask = 0; });
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 120000, polling: 100 });
    const batch = await page.evaluate(() => ({ seconds: window.addr2enBatchSeconds, longestTask: window.longestTask }));
    console.log(`  ${readSeconds.toFixed(2)} s to open the file, ${batch.seconds.toFixed(2)} s from the press to the results; longest main-thread task meanwhile ${ms(batch.longestTask)}`);
    fs.rmSync(dir, { recursive: true, force: true });
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
