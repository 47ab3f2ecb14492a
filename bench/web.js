// Measures the web page against its budget: what it loads (gzip), how soon
// it is ready after the load event, how long one conversion takes, and a
// file of 100,000 addresses and an .xlsx order file of 100,000 rows, in the
// system's Chromium from a local server.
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

// An .xlsx order export of `rows` rows, as a shop system writes one: eight
// columns of shared strings, the address split into province, city,
// district and the rest.
function orderWorkbook(rows) {
  const fflate = require('../web/node_modules/fflate');
  const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const strings = [];
  const index = new Map();
  const string = (text) => {
    if (!index.has(text)) {
      index.set(text, strings.length);
      strings.push(text);
    }
    return index.get(text);
  };
  const places = [['北京市', '北京市', '海淀区'], ['浙江省', '杭州市', '西湖区'], ['广东省', '深圳市', '南山区'], ['上海市', '上海市', '黄浦区']];
  const streets = generatedAddresses(rows, 5);
  const letters = 'ABCDEFGH';
  const sheet = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'];
  const header = ['订单号', '收货人', '电话', '省', '市', '区', '详细地址', '备注'];
  for (let r = 0; r <= rows; r++) {
    const place = places[r % places.length];
    const values = r === 0 ? header : [`DD${String(20261200000 + r)}`, `客户${r % 977}`, `13${String(800000000 + r * 7).slice(0, 9)}`, ...place, streets[r - 1], r % 5 ? '' : '周末送'];
    const cells = values.map((v, c) => (v === '' ? '' : `<c r="${letters[c]}${r + 1}" t="s"><v>${string(v)}</v></c>`)).join('');
    sheet.push(`<row r="${r + 1}">${cells}</row>`);
  }
  sheet.push('</sheetData></worksheet>');
  const sst = `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="${strings.length}" uniqueCount="${strings.length}">` +
    strings.map((s) => `<si><t xml:space="preserve">${escape(s)}</t></si>`).join('') + '</sst>';
  const text = (s) => fflate.strToU8(s);
  return fflate.zipSync({
    '[Content_Types].xml': text('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>'),
    '_rels/.rels': text('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>'),
    'xl/workbook.xml': text('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Orders" sheetId="1" r:id="rId1"/></sheets></workbook>'),
    'xl/_rels/workbook.xml.rels': text('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>'),
    'xl/worksheets/sheet1.xml': text(sheet.join('')),
    'xl/sharedStrings.xml': text(sst),
  });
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
  console.log('== loaded only with an order file (gzip -9)');
  for (const file of ['order-file.js', 'order-xlsx.js', 'fflate.js']) {
    const bytes = fs.readFileSync(path.join(site, file));
    console.log(`  ${file.padEnd(14)} ${String(bytes.length).padStart(8)} B  ${String(zlib.gzipSync(bytes, { level: 9 }).length).padStart(7)} B gzip`);
  }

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

    console.log('== an .xlsx order file of 100,000 rows, Chromium');
    const workbook = path.join(dir, 'orders.xlsx');
    fs.writeFileSync(workbook, orderWorkbook(100000));
    console.log(`  ${(fs.statSync(workbook).size / 1e6).toFixed(1)} MB`);
    const page2 = await browser.newPage();
    const cdp = await page2.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    await page2.goto(origin + '/index.html', { waitUntil: 'load' });
    await page2.waitForSelector('html[data-ready="true"]');
    await page2.evaluate(() => {
      window.longestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longestTask = Math.max(window.longestTask, entry.duration);
      }).observe({ type: 'longtask' });
    });
    await page2.click('#tab-batch');
    const opened = performance.now();
    await (await page2.$('#batch-file')).uploadFile(workbook);
    await page2.waitForSelector('#order-view:not([hidden])', { timeout: 120000 });
    const openSeconds = (performance.now() - opened) / 1000;
    // The province, city and district columns joined to the detailed address.
    for (const column of [3, 4, 5]) await page2.$$eval('#order-columns input', (boxes, i) => boxes[i].click(), column);
    const openTask = await page2.evaluate(() => window.longestTask);
    await page2.evaluate(() => { window.longestTask = 0; });
    const pressed = performance.now();
    await page2.click('#batch-convert');
    await page2.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 300000, polling: 100 });
    const convertSeconds = (performance.now() - pressed) / 1000;
    const convertTask = await page2.evaluate(() => window.longestTask);
    await page2.click('#batch-download');
    const output = path.join(dir, 'orders-en.xlsx');
    for (let waited = 0; !fs.existsSync(output) && waited < 60000; waited += 100) await new Promise((resolve) => setTimeout(resolve, 100));
    console.log(`  ${openSeconds.toFixed(2)} s to open (longest main-thread task ${ms(openTask)}), ` +
      `${convertSeconds.toFixed(2)} s from the press to the file ready (longest main-thread task ${ms(convertTask)}); ` +
      `total ${(openSeconds + convertSeconds).toFixed(2)} s; output ${(fs.statSync(output).size / 1e6).toFixed(1)} MB`);
    await page2.close();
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
