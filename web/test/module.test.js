// The WebAssembly module against the command-line tool of the same source:
// the same results byte for byte, the same failures with the same messages,
// and no memory kept by a failed conversion.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { devSet, devAddresses, newEngine, runCli, runCliWithTables, gbk, generatedAddresses, shippedKey, shippedPy } = require('./support.js');


// Lines of the command-line tool's batch answer to `lines`, as bytes.
function cliLines(lines) {
  const answer = runCli([], Buffer.from(lines.join('\n') + '\n'));
  assert.equal(answer.status, 0, answer.stderr);
  return answer.stdout;
}

test('the evaluation addresses convert exactly as the command-line tool converts them', async (t) => {
  const addresses = devAddresses();
  if (!addresses) {
    t.skip(`no evaluation set at ${devSet}`);
    return;
  }
  assert.ok(addresses.length > 100);
  const engine = await newEngine();
  const expected = cliLines(addresses);

  const batch = engine.convertLines(addresses.join('\n'));
  assert.ok(batch.ok, batch.message);
  assert.deepEqual(Buffer.from(batch.text), expected);

  const oneByOne = addresses.map((address) => {
    const result = engine.convert(address);
    assert.ok(result.ok, result.message);
    return result.text + '\n';
  });
  assert.deepEqual(Buffer.from(oneByOne.join('')), expected);
});

test('10,000 generated addresses convert exactly as the command-line tool converts them', async () => {
  const addresses = generatedAddresses(10000, 20261212);
  const engine = await newEngine();
  const expected = cliLines(addresses);
  const batch = engine.convertLines(addresses.join('\n'));
  assert.ok(batch.ok, batch.message);
  const got = Buffer.from(batch.text);
  if (!got.equals(expected)) {
    const gotLines = batch.text.split('\n');
    const expectedLines = expected.toString().split('\n');
    const at = gotLines.findIndex((line, i) => line !== expectedLines[i]);
    assert.fail(`line ${at + 1}: ${JSON.stringify(addresses[at])}\n` +
      `  module: ${JSON.stringify(gotLines[at])}\n  tool:   ${JSON.stringify(expectedLines[at])}`);
  }
});

test('an address taken whole keeps its line breaks as the tool with --whole does', async () => {
  const engine = await newEngine();
  const cases = [
    '中国北京市海淀区青松路丽景庄园,2号12B08\r\n',
    '浙江省杭州市\r\n西湖区',
    '上海市\n\n黄浦区 南京东路100号 \r\n',
    '\r\n\r\n',
    '',
    '   ',
    '重庆市\r渝中区',
  ];
  for (const address of cases) {
    const result = engine.convert(address);
    assert.ok(result.ok, result.message);
    const answer = runCli(['--whole'], Buffer.from(address));
    assert.equal(answer.status, 0, answer.stderr);
    assert.deepEqual(Buffer.from(result.text), answer.stdout, JSON.stringify(address));
  }
});

test('a batch keeps one result line per input line, empty lines and CR LF included', async () => {
  const engine = await newEngine();
  const input = '上海市黄浦区南京东路100号\r\n\r\n\n重庆市\r\n北京市';
  const result = engine.convertLines(input);
  assert.ok(result.ok, result.message);
  assert.deepEqual(Buffer.from(result.text), runCli([], Buffer.from(input)).stdout);
  assert.equal(result.text.split('\n').length - 1, 5);
});

// Malformed keyword tables (GBK, as the desktop writes them). What the
// desktop's error box says of them the tool says after "addr2en: ".
const malformedKeyTables = [
  { name: 'a letter where the kind digit goes', bytes: gbk('x中国 China\n') },
  { name: 'a Chinese character where the kind digit goes', bytes: gbk('中国 China\n') },
  { name: 'an empty line', bytes: gbk('0中国 China\n\n1省 Province\n') },
  { name: 'a line without a blank', bytes: gbk('0China\n') },
  { name: 'a line that starts with a blank', bytes: gbk(' 0中国 China\n') },
  { name: 'a byte-order mark before the first line', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), gbk('0中国 China\n')]) },
];

test('a malformed keyword table fails every non-empty address with the tool\'s message', async () => {
  for (const { name, bytes } of malformedKeyTables) {
    const answer = runCliWithTables({ key: bytes }, ['中国北京市'], Buffer.alloc(0));
    assert.equal(answer.status, 1, name);
    const expected = answer.stderr.replace(/^addr2en: /, '').replace(/\n$/, '');
    assert.match(expected, /^'.*' is not a valid integer value\.$/, name);

    const engine = await newEngine({ key: bytes });
    assert.deepEqual(engine.convert('中国北京市'), { ok: false, message: expected }, name);
    assert.deepEqual(engine.convertLines('\n中国北京市\n'), { ok: false, message: expected }, name);
    // Only a non-empty address needs the keyword lines.
    assert.deepEqual(engine.convert(''), { ok: true, text: '' }, name);
  }
});

test('a missing table is named in the message, and a table put back is used', async () => {
  const engine = await newEngine();
  engine.removeTable('py.txt');
  assert.deepEqual(engine.convert('青松'), { ok: false, message: 'Cannot open file py.txt.' });
  engine.removeTable('key.txt');
  assert.deepEqual(engine.convert(''), { ok: false, message: 'Cannot open file key.txt.' });
  engine.setTable('key.txt', shippedKey);
  engine.setTable('py.txt', shippedPy);
  assert.deepEqual(engine.convert('北京市'), { ok: true, text: 'Beijing' });
});

test('a table replaced by the user takes effect at the next conversion', async () => {
  const engine = await newEngine();
  const address = '北京市海淀区青松路';
  const steps = [
    { key: gbk('1区 Qu\n2路 Road\n'), py: shippedPy },
    { key: gbk('1区 Qu\n2路 Road\n'), py: gbk('海hai\n淀dian\n青qing\n') },
  ];
  const first = engine.convert(address).text;
  for (const tables of steps) {
    engine.setTable('key.txt', tables.key);
    engine.setTable('py.txt', tables.py);
    const expected = runCliWithTables(tables, [address], Buffer.alloc(0)).stdout.toString();
    const result = engine.convert(address);
    assert.ok(result.ok, result.message);
    assert.equal(result.text + '\n', expected);
    assert.notEqual(result.text, first);
  }
});

test('a character GB18030 has no code for fails the conversion, named by its code point', async () => {
  const engine = await newEngine();
  const refused = { ok: false, message: 'The character U+E78D has no GB18030 code, so it cannot be converted.' };
  assert.deepEqual(engine.convert('北京市\ue78d'), refused);
  assert.deepEqual(engine.convertLines('北京市\n上海\ue78d\n'), refused);
  // Private-use characters that GB18030 does hold come back as they went in.
  assert.deepEqual(engine.convert('\ue000\ue5e5'), { ok: true, text: '\ue000\ue5e5' });
});

test('5,000 failed conversions in a row keep no memory', async () => {
  const engine = await newEngine({ key: Buffer.from('x bad line\n') });
  const fail = () => assert.equal(engine.convert('中国北京市海淀区青松路丽景庄园,2号12B08').ok, false);
  for (let i = 0; i < 100; i++) fail();
  const heapBefore = engine.heapInUse();
  const memoryBefore = engine.module.HEAPU8.length;
  for (let i = 0; i < 5000; i++) fail();
  assert.equal(engine.heapInUse(), heapBefore);
  assert.equal(engine.module.HEAPU8.length, memoryBefore);
});
