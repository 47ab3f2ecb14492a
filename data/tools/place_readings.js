#!/usr/bin/env node
// Prints "NAME<TAB>syllables" for each name on standard input: the toneless
// reading of each character as the pinyin-pro package reads the name as a
// word, ü written ü. make_place_list.py --readings takes its output.
// Needs `npm install pinyin-pro@3.29.4` in the folder it runs from.
const { pinyin } = require('pinyin-pro');

const names = require('fs').readFileSync(0, 'utf8').split('\n').filter(Boolean);
const lines = names.map((name) => {
  const syllables = pinyin(name, { toneType: 'none', type: 'array', v: true });
  return `${name}\t${syllables.map((s) => s.replace(/v/g, 'ü')).join(' ')}`;
});
process.stdout.write(`${lines.join('\n')}\n`);
