// The page in the system's Chromium, served from this machine: what a user
// types, opens, downloads and sees.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { execFileSync } = require('node:child_process');
const {
  repo, devSet, devAddresses, runCli, gbk, generatedAddresses, serveSite,
  makeOrderWorkbook, readWorkbook, expectedOrderWorkbook, englishOfAddress, joinedAddress,
} = require('./support.js');

const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const screenshots = path.resolve(process.env.ADDR2EN_SCREENSHOTS || path.join(repo, 'build-web', 'screenshots'));

// Waits for the browser to finish writing the download `file`.
async function downloaded(file) {
  for (let waited = 0; waited < 20000; waited += 100) {
    if (fs.existsSync(file)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no download ${file}`);
}

function englishOf(address) {
  const answer = runCli([address], Buffer.alloc(0));
  assert.equal(answer.status, 0, answer.stderr);
  return answer.stdout.toString().replace(/\n$/, '');
}

test('the page in Chromium', async (t) => {
  const server = await serveSite();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // As root, Chromium runs only without its sandbox.
    args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check'],
  });
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'addr2en-web-downloads-'));
  t.after(async () => {
    await browser.close();
    server.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  });
  fs.mkdirSync(screenshots, { recursive: true });

  const requested = [];
  const pageErrors = [];
  async function openPage(fragment = '', viewport = { width: 1280, height: 900 }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    page.on('request', (request) => requested.push(request.url()));
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(`${origin}/index.html${fragment}`, { waitUntil: 'load' });
    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
    return page;
  }
  const resultOf = (page) => page.$eval('#result', (box) => box.value);

  await t.test('an address typed and converted with the button, then with Ctrl+Enter', async () => {
    const page = await openPage();
    await page.click('#convert');
    await page.waitForFunction(() => document.getElementById('result').value !== '');
    assert.equal(await resultOf(page), englishOf('中国北京市海淀区青松路丽景庄园,2号12B08'));

    const address = '上海市黄浦区南京东路100号';
    await page.$eval('#address', (box) => { box.value = ''; });
    await page.type('#address', address);
    await page.keyboard.down('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Control');
    await page.waitForFunction((expected) => document.getElementById('result').value === expected, {}, englishOf(address));
    assert.equal(await page.$eval('#address', (box) => box.value), address, 'Ctrl+Enter adds no line break');
    await page.screenshot({ path: path.join(screenshots, 'desktop.png'), fullPage: true });
    await page.close();
  });

  await t.test('the parentheses note shows only with a result that has several readings', async () => {
    const page = await openPage();
    const results = [];
    for (const address of ['重庆市', '杭州市行知路', '重安路']) {
      await page.$eval('#address', (box, value) => { box.value = value; }, address);
      await page.click('#convert');
      await page.waitForFunction((expected) => document.getElementById('result').value === expected, {}, englishOf(address));
      results.push({
        result: await resultOf(page),
        noteShown: await page.$eval('#readings-note', (note) => !note.hidden),
      });
    }
    assert.deepEqual(results.map((r) => r.noteShown), [false, true, true], JSON.stringify(results));
    for (const { result, noteShown } of results) {
      assert.equal(noteShown, /\([a-zü']+(?: [a-zü']+)+\)/i.test(result), result);
    }
    await page.close();
  });

  await t.test('an address in the fragment, percent-encoded or not, is converted at once', async () => {
    const address = '浙江省杭州市西湖区文三路90号';
    for (const fragment of ['#' + encodeURIComponent(address), '#' + address]) {
      const page = await openPage(fragment);
      await page.waitForFunction(() => document.getElementById('result').value !== '');
      assert.equal(await resultOf(page), englishOf(address), fragment);
      await page.close();
    }
  });

  await t.test('a text file of 1,000 addresses gives a download of their results', async () => {
    const addresses = generatedAddresses(1000, 7);
    const input = path.join(downloads, 'orders.txt');
    // Chinese spreadsheets save GBK; the page reads that as well as UTF-8.
    fs.writeFileSync(input, gbk(addresses.join('\r\n') + '\r\n'));
    const expected = runCli([], Buffer.from(addresses.join('\n') + '\n')).stdout;

    const page = await openPage();
    await page.click('#tab-batch');
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    const chooser = await page.$('#batch-file');
    await chooser.uploadFile(input);
    await page.waitForFunction(() => /orders\.txt/.test(document.getElementById('batch-status').textContent));
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 60000 });
    assert.equal(await page.$eval('#batch-progress', (bar) => bar.value), 1000);
    await page.screenshot({ path: path.join(screenshots, 'batch.png'), fullPage: true });
    await page.click('#batch-download');
    const downloaded = path.join(downloads, 'orders-en.txt');
    for (let waited = 0; !fs.existsSync(downloaded) && waited < 10000; waited += 100) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(fs.readFileSync(downloaded), expected);
    await page.close();
  });

  await t.test('the sample address and the evaluation addresses come out as addr2en gives them', async (t) => {
    const page = await openPage();
    // The box holds the sample address when the page opens.
    const sample = await page.$eval('#address', (box) => box.value);
    await page.click('#convert');
    await page.waitForFunction(() => document.getElementById('result').value !== '');
    assert.equal(await resultOf(page), englishOf(sample));

    const addresses = devAddresses();
    if (!addresses) {
      t.skip(`no evaluation set at ${devSet}`);
      await page.close();
      return;
    }
    await page.click('#tab-batch');
    await page.$eval('#batch-input', (box, text) => {
      box.value = text;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }, addresses.join('\n'));
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 60000 });
    const expected = runCli([], Buffer.from(addresses.join('\n') + '\n')).stdout.toString();
    assert.equal(await page.$eval('#batch-output', (box) => box.value), expected);
    await page.close();
  });

  await t.test('a malformed key.txt shows the error box with the tool\'s message and keeps the results', async () => {
    const page = await openPage();
    await page.click('#convert');
    await page.waitForFunction(() => document.getElementById('result').value !== '');
    const before = await resultOf(page);

    await page.click('#tab-batch');
    await page.$eval('#batch-input', (box) => { box.value = '北京市\n上海市\n'; });
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled);
    const batchBefore = await page.$eval('#batch-output', (box) => box.value);
    assert.equal(batchBefore, 'Beijing\nShanghai\n');

    const key = path.join(downloads, 'key.txt');
    fs.writeFileSync(key, gbk('0中国 China\n北京 Beijing\n'));
    const expected = runCli(['--key', key, '中国北京市'], Buffer.alloc(0)).stderr.replace(/^addr2en: /, '').trim();
    await page.click('#tab-tables');
    const chooser = await page.$('#key-file');
    await chooser.uploadFile(key);
    await page.waitForFunction(() => /key\.txt/.test(document.getElementById('tables-status').textContent));

    await page.click('#tab-convert');
    await page.$eval('#address', (box) => { box.value = '中国北京市'; });
    await page.click('#convert');
    await page.waitForSelector('#error-box[open]');
    assert.equal(await page.$eval('#error-message', (message) => message.textContent), expected);
    assert.equal(await page.$eval('#error-title', (title) => title.textContent), '墨鸥工具-地址转换');
    assert.equal(await resultOf(page), before, 'a failure changes nothing');
    await page.screenshot({ path: path.join(screenshots, 'error-box.png') });

    await page.keyboard.press('Enter'); // the box's OK button has the focus
    await page.waitForFunction(() => !document.getElementById('error-box').open);

    await page.click('#tab-batch');
    await page.click('#batch-convert');
    await page.waitForSelector('#error-box[open]');
    assert.equal(await page.$eval('#error-message', (message) => message.textContent), expected);
    assert.equal(await page.$eval('#batch-output', (box) => box.value), batchBefore, 'a failed batch keeps the results before it');
    assert.equal(await page.$eval('#batch-download', (button) => button.disabled), false);
    await page.click('#error-ok');
    await page.waitForFunction(() => !document.getElementById('error-box').open);
    await page.click('#tab-tables');
    await page.click('#tables-reset');
    await page.waitForFunction(() => !/key\.txt/.test(document.getElementById('tables-status').textContent));
    await page.click('#tab-convert');
    await page.click('#convert');
    await page.waitForFunction((expected) => document.getElementById('result').value === expected, {}, englishOf('中国北京市'));
    await page.close();
  });

  await t.test('every control has a name, and the page fits a phone and 200 % zoom', async () => {
    for (const [name, viewport] of [['phone', { width: 360, height: 740 }], ['zoom-200', { width: 640, height: 450 }]]) {
      const page = await openPage('', viewport);
      if (name === 'phone') {
        // The other language of the interface, by its button.
        const before = await page.$eval('label[for="address"]', (label) => label.textContent);
        await page.click('#language');
        assert.notEqual(await page.$eval('label[for="address"]', (label) => label.textContent), before);
      }
      await page.click('#convert');
      await page.waitForFunction(() => document.getElementById('result').value !== '');
      const unnamed = await page.$$eval('textarea, input, button, progress', (controls) =>
        controls.filter((c) => !(c.labels && c.labels.length) && !c.textContent.trim() && !c.getAttribute('aria-label'))
          .map((c) => c.id));
      assert.deepEqual(unnamed, [], 'controls without a label');
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `${name}: the page is ${overflow} px wider than the screen`);
      await page.screenshot({ path: path.join(screenshots, `${name}.png`), fullPage: true });
      await page.click('#tab-help');
      await page.screenshot({ path: path.join(screenshots, `${name}-help.png`), fullPage: true });
      await page.close();
    }
  });

  await t.test('once loaded, the page opens and converts with its server gone', async () => {
    // A server of its own: the stored files belong to one origin, and this
    // one is shut down.
    const ownServer = await serveSite();
    const ownOrigin = `http://127.0.0.1:${ownServer.address().port}`;
    const page = await browser.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(`${ownOrigin}/index.html`, { waitUntil: 'load' });
    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await new Promise((resolve) => {
      ownServer.close(resolve);
      ownServer.closeAllConnections();
    });

    const address = '广东省深圳市南山区深南大道10000号';
    await page.goto(`${ownOrigin}/index.html#${encodeURIComponent(address)}`, { waitUntil: 'load' });
    await page.reload({ waitUntil: 'load' });
    await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
    await page.waitForFunction(() => document.getElementById('result').value !== '');
    assert.equal(await resultOf(page), englishOf(address));
    await page.close();
  });

  // The columns of the open order file as the page shows them: checked or not.
  const columnChoice = (page) => page.$$eval('#order-columns input', (boxes) => boxes.map((box) => box.checked));

  await t.test('an .xlsx order file comes back as the same workbook with the English column after the address columns', async () => {
    const input = path.join(downloads, 'orders.xlsx');
    makeOrderWorkbook(input);
    const page = await openPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#tab-batch');
    const lazy = (url) => /\/(fflate|order-xlsx|order-file)\.js$/.test(url);
    assert.deepEqual(requested.filter(lazy), [], 'the .xlsx code loads only with such a file');

    await (await page.$('#batch-file')).uploadFile(input);
    await page.waitForSelector('#order-view:not([hidden])');
    assert.equal(requested.filter(lazy).length, 3);
    // The header 详细地址 (column G) is chosen; the province, city and
    // district columns are added with the keyboard.
    assert.deepEqual(await columnChoice(page), [false, false, false, false, false, false, true, false, false, false]);
    assert.equal(await page.$eval('#order-header', (box) => box.checked), true);
    for (const column of [3, 4, 5]) {
      await page.$$eval('#order-columns input', (boxes, i) => boxes[i].focus(), column);
      await page.keyboard.press('Space');
    }
    assert.deepEqual(await columnChoice(page), [false, false, false, true, true, true, true, false, false, false]);
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 60000 });
    const shown = await page.$$eval('#order-preview tbody tr', (rows) => rows.map((row) => row.querySelector('.added').textContent));
    assert.equal(shown[0], 'English address');
    assert.equal(shown[1], englishOfAddress(joinedAddress(['北京市', '北京市', '海淀区', '青松路丽景庄园,2号12B08'])));
    await page.screenshot({ path: path.join(screenshots, 'order-xlsx.png'), fullPage: true });

    await page.click('#batch-download');
    const output = path.join(downloads, 'orders-en.xlsx');
    await downloaded(output);
    assert.deepEqual(readWorkbook(output), expectedOrderWorkbook(readWorkbook(input)));

    // At 200 % zoom the table scrolls in its own box; the page does not.
    await page.setViewport({ width: 640, height: 450 });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `the page is ${overflow} px wider than the screen`);
    await page.screenshot({ path: path.join(screenshots, 'order-xlsx-zoom-200.png'), fullPage: true });
    await page.close();
  });

  await t.test('a GBK CSV order file on a phone comes back GBK, every other byte as it was', async () => {
    // Records as the export writes them: a quoted comma and line break, a
    // doubled quote, the city that repeats the province, a short record.
    const records = [
      ['订单号', '收货人', '电话', '省', '市', '区', '详细地址', '备注'],
      ['DD001', '张伟', '13800138000', '北京市', '北京市', '海淀区', '"青松路丽景庄园,2号12B08"', '"请电话""联系"""'],
      ['DD002', '"王芳"', '021-55550123', '上海市', '上海市', '黄浦区', '南京东路100号', '"周末送,\r\n不要早上"'],
      ['DD003', '李娜', '+86 20 5555 0199', '广东省', '广州市', '天河区', '"体育西路191号\r\n中石化大厦B座3501"', ''],
      ['DD004', '刘洋'],
    ];
    const unquote = (raw) => (raw.startsWith('"') ? raw.slice(1, -1).replace(/""/g, '"') : raw);
    const englishField = (record) => {
      if (record.length < 7) return '';
      const english = englishOfAddress(joinedAddress(record.slice(3, 7).map(unquote)));
      return /[,"\r\n]/.test(english) || record[6].startsWith('"') ? `"${english.replace(/"/g, '""')}"` : english;
    };
    const input = path.join(downloads, 'export.csv');
    fs.writeFileSync(input, gbk(records.map((r) => r.join(',')).join('\r\n') + '\r\n'));
    const expected = gbk(records.map((r, i) => {
      const fields = r.length < 7 ? [...r, '', '', '', '', ''] : r.slice();
      fields.splice(7, 0, i === 0 ? 'English address' : englishField(r));
      return fields.join(',');
    }).join('\r\n') + '\r\n');

    const page = await openPage('', { width: 360, height: 740 });
    await page.click('#language'); // the other language of the interface
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#tab-batch');
    await (await page.$('#batch-file')).uploadFile(input);
    await page.waitForSelector('#order-view:not([hidden])');
    assert.match(await page.$eval('#order-summary', (p) => p.textContent), /GBK/);
    for (const column of [3, 4, 5]) await page.$$eval('#order-columns input', (boxes, i) => boxes[i].click(), column);
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 60000 });
    const unnamed = await page.$$eval('textarea, input, button, progress', (controls) =>
      controls.filter((c) => !(c.labels && c.labels.length) && !c.textContent.trim() && !c.getAttribute('aria-label')).map((c) => c.id || c.outerHTML));
    assert.deepEqual(unnamed, [], 'controls without a label');
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `the page is ${overflow} px wider than the screen`);
    await page.screenshot({ path: path.join(screenshots, 'order-csv-phone.png'), fullPage: true });
    await page.click('#batch-download');
    const output = await downloaded(path.join(downloads, 'export-en.csv'));
    assert.deepEqual(output, expected);

    // Read back by Python's own CSV reader: the new column, and the others.
    const read = (file) => JSON.parse(execFileSync(process.env.ADDR2EN_PYTHON || '/usr/bin/python3', ['-c',
      'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding="gb18030", newline="")))))', file]).toString());
    const before = read(input);
    const after = read(path.join(downloads, 'export-en.csv'));
    assert.deepEqual(after.map((row) => row[7]), ['English address', ...records.slice(1).map((r) => unquote(englishField(r)))]);
    assert.deepEqual(after.map((row) => row.filter((_, i) => i !== 7)), before.map((row) => (row.length < 7 ? [...row, '', '', '', '', ''] : row)));
    await page.close();
  });

  await t.test('an .xlsx file opened once opens and converts again with the server gone', async () => {
    const input = path.join(downloads, 'offline.xlsx');
    makeOrderWorkbook(input);
    const ownServer = await serveSite();
    const ownOrigin = `http://127.0.0.1:${ownServer.address().port}`;
    const page = await browser.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    const openOrderFile = async () => {
      await page.waitForSelector('html[data-ready="true"]', { timeout: 20000 });
      await page.click('#tab-batch');
      await (await page.$('#batch-file')).uploadFile(input);
      await page.waitForSelector('#order-view:not([hidden])');
    };
    await page.goto(`${ownOrigin}/index.html`, { waitUntil: 'load' });
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    // From now on the offline worker answers the page's requests, and
    // stores the order files' code when it is first asked for.
    await page.reload({ waitUntil: 'load' });
    await openOrderFile();
    await new Promise((resolve) => {
      ownServer.close(resolve);
      ownServer.closeAllConnections();
    });

    await page.reload({ waitUntil: 'load' });
    await openOrderFile();
    await page.click('#batch-convert');
    await page.waitForFunction(() => !document.getElementById('batch-download').disabled, { timeout: 60000 });
    assert.equal(await page.$eval('#order-preview tbody .added', (cell) => cell.textContent), 'English address');
    await page.close();
  });

  await t.test('nothing is requested from another host, and no script fails', () => {
    const elsewhere = requested.filter((url) => !url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:'));
    assert.deepEqual(elsewhere, []);
    assert.deepEqual(pageErrors, []);
  });
});
