// Order files (CSV and .xlsx) as the page's worker reads, converts and
// writes them, in node with the same WebAssembly module: every byte outside
// the new column as it was, the new column as addr2en converts the joined
// address.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  site, newEngine, runCli, gbk, makeOrderWorkbook, readWorkbook, expectedOrderWorkbook, englishOfAddress,
} = require('./support.js');

globalThis.fflate = require('fflate');
require(path.join(site, 'order-xlsx.js'));
const OrderFile = require(path.join(site, 'order-file.js'));
const { shiftFormula } = require(path.join(site, 'order-xlsx.js'));

let enginePromise = null;
const engine = () => (enginePromise = enginePromise || newEngine());

// The file `bytes` (named `name`) converted as the page converts it:
// `columns` chosen, or those its header suggests.
async function convertFile(name, bytes, columns) {
  const table = OrderFile.open(name, new Uint8Array(bytes));
  const info = OrderFile.describe(table, 10);
  const job = OrderFile.job(table, columns || info.suggested, info.header);
  while (!job.finished()) {
    const problem = job.step(await engine(), 3); // small steps: rows across step boundaries
    assert.equal(problem, null);
  }
  return { info, bytes: Buffer.from(await job.file().arrayBuffer()) };
}

// A field holding the English of `address`, quoted as the page writes it.
function field(address, separator = ',', quoteAlways = false) {
  const english = englishOfAddress(address);
  const quote = quoteAlways || english.includes(separator) || /["\r\n]/.test(english);
  return quote ? '"' + english.replace(/"/g, '""') + '"' : english;
}

test('CSV files come back byte for byte with the English field after the address fields', async () => {
  const cases = [
    {
      name: 'UTF-8 with a byte-order mark, CR LF, a quoted address',
      input: '\ufeff订单号,收货人,电话,收货地址,备注\r\nA1,张伟,13800138000,"北京市海淀区青松路丽景庄园,2号12B08",放门口\r\n',
      expected: () => `\ufeff订单号,收货人,电话,收货地址,English address,备注\r\nA1,张伟,13800138000,"北京市海淀区青松路丽景庄园,2号12B08",${field('北京市海淀区青松路丽景庄园,2号12B08', ',', true)},放门口\r\n`,
    },
    {
      name: 'quotes doubled, a line break and a comma inside other fields, trailing empty fields, no final line break',
      input: 'name,地址,remark,,\n"Wang ""Fang""",上海市黄浦区南京东路100号,"call first,\r\nthen leave",,\n"x",浙江省杭州市,"",,',
      expected: () => `name,地址,English address,remark,,\n"Wang ""Fang""",上海市黄浦区南京东路100号,${field('上海市黄浦区南京东路100号')},"call first,\r\nthen leave",,\n"x",浙江省杭州市,${field('浙江省杭州市')},"",,`,
    },
    {
      name: 'an address with a line break inside, taken whole',
      input: '地址\r\n"文三路90号\r\n东部软件园"\r\n',
      expected: () => `地址,English address\r\n"文三路90号\r\n东部软件园",${field('文三路90号\r\n东部软件园', ',', true)}\r\n`,
    },
    {
      name: 'tab-separated: commas in the English need no quotes',
      input: '姓名\t详细地址\t电话\n张伟\t北京市海淀区青松路\t010-5555\n',
      expected: () => `姓名\t详细地址\tEnglish address\t电话\n张伟\t北京市海淀区青松路\t${englishOfAddress('北京市海淀区青松路')}\t010-5555\n`,
    },
    {
      name: 'semicolon-separated, the header "Shipping Address"; a quoted address gets a quoted English field',
      input: 'Order;Shipping Address\n7;"上海市"\n8;上海市\n',
      expected: () => `Order;Shipping Address;English address\n7;"上海市";"${englishOfAddress('上海市')}"\n8;上海市;${field('上海市', ';')}\n`,
    },
    {
      name: 'province, city, district and street joined, the city that repeats the province taken once',
      input: '订单,省,市,区,详细地址,电话\r\n1,北京市,北京市,海淀区,青松路丽景庄园,13800138000\r\n2,浙江省,杭州市,西湖区,文三路90号,13912345678\r\n',
      columns: [1, 2, 3, 4],
      expected: () => '订单,省,市,区,详细地址,English address,电话\r\n' +
        `1,北京市,北京市,海淀区,青松路丽景庄园,${field('北京市海淀区青松路丽景庄园')},13800138000\r\n` +
        `2,浙江省,杭州市,西湖区,文三路90号,${field('浙江省杭州市西湖区文三路90号')},13912345678\r\n`,
    },
    {
      name: 'a record short of the address column, and an empty line',
      input: 'id,phone,address\r\n1,555\r\n\r\n2,556,上海市\r\n',
      expected: () => `id,phone,address,English address\r\n1,555,,\r\n\r\n2,556,上海市,${field('上海市')}\r\n`,
    },
    {
      name: 'no header names an address: a single column is the address, and its first row too',
      input: '北京市\n上海市\n',
      expected: () => `北京市,${field('北京市')}\n上海市,${field('上海市')}\n`,
    },
  ];
  for (const c of cases) {
    const { bytes } = await convertFile('orders.csv', Buffer.from(c.input), c.columns);
    assert.equal(bytes.toString(), c.expected(), c.name);
  }
});

test('a GBK file stays GBK, characters beyond the tables included', async () => {
  const address = '北京市海淀区𠀀路€1号';
  const input = gbk(`订单号,收件地址,备注\r\n1,${address},"他说""好"""\r\n`);
  const { info, bytes } = await convertFile('orders.csv', input);
  assert.equal(info.encoding, 'GBK/GB18030');
  const english = runCli(['--encoding', 'gbk'], gbk(address + '\n'));
  assert.equal(english.status, 0, english.stderr);
  const expected = Buffer.concat([
    gbk('订单号,收件地址,English address,备注\r\n1,' + address + ',"'),
    english.stdout.subarray(0, english.stdout.length - 1),
    gbk('","他说""好"""\r\n'),
  ]);
  assert.deepEqual(bytes, expected);
});

test('the address column is found by its header', () => {
  const cases = [
    [['订单号', '收货人', '地址'], 2],
    [['详细地址', '收货地址'], 1], // the more telling header first
    [['Name', 'ADDRESS', 'Phone'], 1],
    [['English address', 'Delivery address line'], 1],
    [['\ufeff收件地址'], 0],
    [['省', '市', '备注'], -1],
  ];
  for (const [headers, expected] of cases) assert.equal(OrderFile.addressColumn(headers), expected, headers.join(','));
});

test('a file that cannot be read says which and what to do, and gives no table', () => {
  const cases = [
    ['orders.csv', Buffer.from('id,地址\n1,"北京市\n2,上海市\n'), /^orders\.csv, record 2: a quoted field has no closing quote\. Close the quote/],
    ['orders.csv', Buffer.from('\ufeffid\t地址', 'utf16le'), /UTF-16 text\. Save it as "CSV UTF-8"/],
    ['orders.xls', Buffer.from([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1]), /not an \.xlsx workbook.*Save it from Excel as "Excel Workbook \(\.xlsx\)"/],
    ['orders.xlsx', Buffer.from('PK\x03\x04 broken'), /cannot be read as an \.xlsx workbook/],
  ];
  for (const [name, bytes, message] of cases) {
    assert.throws(() => OrderFile.open(name, new Uint8Array(bytes)), (failure) => failure instanceof OrderFile.FileProblem && message.test(failure.message), name);
  }
  const table = OrderFile.open('orders.csv', new Uint8Array(Buffer.from('id,phone\n1,2\n')));
  assert.throws(() => OrderFile.job(table, [], true), /Choose the column/);
});

test('formulas keep pointing at the same cells when a column is inserted at H', () => {
  const orders = (name) => name === null || name === 'Orders';
  const cases = [
    ['H2*2', 'I2*2'],
    ['G2&H2', 'G2&I2'],
    ['SUM($H$2:$J$9)+SUM(A1:G9)', 'SUM($I$2:$K$9)+SUM(A1:G9)'],
    ['SUM(G2:H2)', 'SUM(G2:I2)'], // a range across the new column widens
    ['COUNTA(H:H)+ROWS(2:3)', 'COUNTA(I:I)+ROWS(2:3)'],
    ['"H2 stays"&H2', '"H2 stays"&I2'],
    ['LOG10(H2)+1E5+H1', 'LOG10(I2)+1E5+I1'],
    ['Summary!H2+Orders!H2', 'Summary!H2+Orders!I2'],
    ["'Other sheet'!H2+'Orders'!H2", "'Other sheet'!H2+'Orders'!I2"],
    ['[1]Orders!H2+H2', '[1]Orders!H2+I2'], // another workbook's sheet
    ['Table1[[#This Row],[金额]]*H2', 'Table1[[#This Row],[金额]]*I2'],
    ['IF(ISERROR(H2),#N/A,H2)', 'IF(ISERROR(I2),#N/A,I2)'],
    ['_xlfn.XLOOKUP(A2,A:A,H:H)', '_xlfn.XLOOKUP(A2,A:A,I:I)'],
    ['XFD1+ABC1', 'XFD1+ABD1'],
  ];
  for (const [formula, expected] of cases) assert.equal(shiftFormula(formula, orders, 7), expected, formula);
  // In another sheet, only references naming the sheet move.
  assert.equal(shiftFormula('H2+Orders!H2', (name) => name === 'Orders', 7), 'H2+Orders!I2');
});

test('an .xlsx workbook comes back with the English column and everything else as openpyxl read it', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'addr2en-orders-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const input = path.join(dir, 'orders.xlsx');
  makeOrderWorkbook(input);
  const { info, bytes } = await convertFile('orders.xlsx', fs.readFileSync(input), [3, 4, 5, 6]);
  assert.equal(info.sheet, 'Orders');
  assert.deepEqual(info.suggested, [6]);
  const output = path.join(dir, 'orders-en.xlsx');
  fs.writeFileSync(output, bytes);
  assert.deepEqual(readWorkbook(output), expectedOrderWorkbook(readWorkbook(input)));

  // Parts that name no cell right of the new column keep their bytes.
  const before = globalThis.fflate.unzipSync(fs.readFileSync(input));
  const after = globalThis.fflate.unzipSync(bytes);
  assert.deepEqual(Object.keys(after), Object.keys(before));
  for (const part of ['xl/styles.xml', 'xl/sharedStrings.xml', 'docProps/core.xml', '[Content_Types].xml']) {
    if (before[part]) assert.deepEqual(Buffer.from(after[part]), Buffer.from(before[part]), part);
  }
});

test('an .xlsx package as other writers make it: prefixed elements, implicit row and cell places, rich text', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'addr2en-orders-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
  const rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
  const inline = (text) => `<x:c t="inlineStr"><x:is><x:t xml:space="preserve">${text}</x:t></x:is></x:c>`;
  const parts = {
    '[Content_Types].xml': '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>' +
      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>' +
      '<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' +
      '<Override PartName="/xl/strings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>',
    '_rels/.rels': `<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="r1" Type="${rel}/officeDocument" Target="/xl/workbook.xml"/></Relationships>`,
    'xl/workbook.xml': `<?xml version="1.0" encoding="UTF-8"?><x:workbook xmlns:x="${main}" xmlns:r="${rel}"><x:sheets><x:sheet name="Data" sheetId="3" r:id="d"/></x:sheets></x:workbook>`,
    'xl/_rels/workbook.xml.rels': '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      `<Relationship Id="d" Type="${rel}/worksheet" Target="worksheets/data.xml"/><Relationship Id="s" Type="${rel}/sharedStrings" Target="strings.xml"/></Relationships>`,
    'xl/strings.xml': `<?xml version="1.0" encoding="UTF-8"?><x:sst xmlns:x="${main}"><x:si><x:t>收货地址</x:t></x:si>` +
      '<x:si><x:r><x:t>北京市</x:t></x:r><x:r><x:t>海淀区</x:t></x:r><x:rPh sb="0" eb="1"><x:t>ペキン</x:t></x:rPh></x:si></x:sst>',
    'xl/worksheets/data.xml': `<?xml version="1.0" encoding="UTF-8"?><x:worksheet xmlns:x="${main}"><x:sheetData>` +
      `<x:row spans="1:3">${inline('Name')}<x:c t="s"><x:v>0</x:v></x:c>${inline('Paid')}</x:row>` +
      `<x:row spans="1:3">${inline('Ann')}<x:c t="s"><x:v>1</x:v></x:c><x:c t="b"><x:v>1</x:v></x:c></x:row>` +
      '<x:row r="4"/>' +
      `<x:row><x:c r="A5" t="inlineStr"><x:is><x:r><x:t>Bob</x:t></x:r><x:r><x:t xml:space="preserve"> &amp; co</x:t></x:r></x:is></x:c>${inline('上海市\n黄浦区')}<x:c><x:v>12.5</x:v></x:c></x:row>` +
      '</x:sheetData></x:worksheet>',
  };
  const input = globalThis.fflate.zipSync(Object.fromEntries(Object.entries(parts).map(([name, text]) => [name, Buffer.from(text)])));
  const { info, bytes } = await convertFile('export.xlsx', input);
  assert.deepEqual(info.preview, [['Name', '收货地址', 'Paid'], ['Ann', '北京市海淀区', 'TRUE'], [], ['Bob & co', '上海市\n黄浦区', '12.5']]);
  assert.deepEqual(info.suggested, [1]);
  const output = path.join(dir, 'export-en.xlsx');
  fs.writeFileSync(output, bytes);
  const values = Object.fromEntries(Object.entries(readWorkbook(output).sheets[0].cells).map(([ref, cell]) => [ref, cell.value]));
  assert.deepEqual(values, {
    A1: 'Name', B1: '收货地址', C1: 'English address', D1: 'Paid',
    A2: 'Ann', B2: '北京市海淀区', C2: englishOfAddress('北京市海淀区'), D2: true,
    A5: 'Bob & co', B5: '上海市\n黄浦区', C5: englishOfAddress('上海市\n黄浦区'), D5: 12.5,
  });
});
