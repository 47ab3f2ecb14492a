// Order exports as tables: a CSV or TSV file (or an .xlsx one, through
// order-xlsx.js) read into rows, the address column(s) found by their
// header, their text joined and converted row by row, and the same file
// written back with the English column right after the address column(s).
// The worker loads this file when such a file is opened; the tests load it
// in node.
(function (root) {
  'use strict';

  const ENGLISH_HEADER = 'English address';
  // Headers of an address column, most telling first; a header that merely
  // holds 地址 or "address" comes after these.
  const ADDRESS_HEADERS = ['收货地址', '收件地址', '详细地址', '地址', 'address'];
  const SEPARATORS = [0x2c, 0x09, 0x3b]; // comma, tab, semicolon: the first wins a tie
  const QUOTE = 0x22;
  const CR = 0x0d;
  const LF = 0x0a;
  const utf8 = new TextEncoder();

  // A failure in the user's file: the message says which record and what to do.
  class FileProblem extends Error {}

  // The column a header names as the address, or -1.
  function addressColumn(headers) {
    const names = headers.map((header) => String(header).replace(/^\ufeff/, '').trim().toLowerCase());
    for (const wanted of ADDRESS_HEADERS) {
      const at = names.indexOf(wanted);
      if (at >= 0) return at;
    }
    return names.findIndex((name) => name !== ENGLISH_HEADER.toLowerCase() && (name.includes('地址') || name.includes('address')));
  }

  const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

  // The address of one row: the chosen fields in column order, a field equal
  // to the one before it taken once (exports write 北京市 as province and
  // as city).
  function joinFields(fields) {
    const kept = fields.filter((field, i) => i === 0 || !sameBytes(field, fields[i - 1]));
    const joined = new Uint8Array(kept.reduce((sum, field) => sum + field.length, 0));
    let at = 0;
    for (const field of kept) {
      joined.set(field, at);
      at += field.length;
    }
    return joined;
  }

  // --- CSV -----------------------------------------------------------------

  // The separator of a CSV file: the one of comma, tab and semicolon found
  // most often in its first record, outside quotes (a comma when none is).
  function findSeparator(bytes, start) {
    const counts = new Map(SEPARATORS.map((s) => [s, 0]));
    let quoted = false;
    for (let i = start; i < bytes.length; i++) {
      const byte = bytes[i];
      if (byte === QUOTE) quoted = !quoted;
      else if (!quoted && (byte === LF || byte === CR)) break;
      else if (!quoted && counts.has(byte)) counts.set(byte, counts.get(byte) + 1);
    }
    let best = SEPARATORS[0];
    for (const s of SEPARATORS) if (counts.get(s) > counts.get(best)) best = s;
    return best;
  }

  // The records of `bytes` from `start`, as Excel writes them (RFC 4180): a
  // record ends at CR LF, LF or a lone CR outside quotes; a field that opens
  // with a quote runs to the quote that closes it, with "" for a quote inside.
  // Each record: {start, end, next, fields: [start0, end0, start1, end1, ...]}
  // where a field's bytes are bytes[start, end) as written, quotes and all.
  function parseCsv(bytes, start, separator, fileName) {
    const records = [];
    let at = start;
    const n = bytes.length;
    while (at < n) {
      const record = { start: at, end: at, next: n, fields: [] };
      let fieldStart = at;
      for (;;) {
        let i = fieldStart;
        if (bytes[i] === QUOTE) {
          i++;
          for (;;) {
            if (i >= n) {
              throw new FileProblem(
                `${fileName}, record ${records.length + 1}: a quoted field has no closing quote. ` +
                  'Close the quote (a quote inside a field is written twice, "") or remove it, then open the file again.',
              );
            }
            if (bytes[i] === QUOTE) {
              if (bytes[i + 1] === QUOTE) i += 2;
              else break;
            } else {
              i++;
            }
          }
          i++;
        }
        while (i < n && bytes[i] !== separator && bytes[i] !== LF && bytes[i] !== CR) i++;
        record.fields.push(fieldStart, i);
        if (i < n && bytes[i] === separator) {
          fieldStart = i + 1;
          continue;
        }
        record.end = i;
        record.next = i >= n ? n : bytes[i] === CR && bytes[i + 1] === LF ? i + 2 : i + 1;
        break;
      }
      records.push(record);
      at = record.next;
    }
    return records;
  }

  // A field's value: its bytes without the enclosing quotes, "" read as ".
  function fieldValue(bytes, from, to) {
    if (bytes[from] !== QUOTE) return bytes.subarray(from, to);
    const value = [];
    for (let i = from + 1; i < to; i++) {
      if (bytes[i] === QUOTE) {
        if (bytes[i + 1] === QUOTE) i++;
        else continue; // the closing quote; text after it stays the field's
      }
      value.push(bytes[i]);
    }
    return Uint8Array.from(value);
  }

  // `value` as a field: quoted when it holds the separator, a quote or a
  // line break, or when the field it follows was quoted.
  function fieldBytes(value, separator, quote) {
    if (!quote && !value.some((byte) => byte === separator || byte === QUOTE || byte === CR || byte === LF)) return value;
    const out = [QUOTE];
    for (const byte of value) {
      out.push(byte);
      if (byte === QUOTE) out.push(QUOTE);
    }
    out.push(QUOTE);
    return Uint8Array.from(out);
  }

  const SEPARATOR_NAMES = { 0x2c: ',', 0x09: 'tab', 0x3b: ';' };

  function openCsv(name, bytes) {
    if ((bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff)) {
      throw new FileProblem(`${name} is UTF-16 text. Save it as "CSV UTF-8" (or CSV) and open that file.`);
    }
    const bom = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
    let gb18030 = false;
    try {
      new TextDecoder('utf-8', { fatal: true }).decode(bytes.subarray(bom));
    } catch (e) {
      gb18030 = true;
    }
    const decoder = new TextDecoder(gb18030 ? 'gb18030' : 'utf-8');
    const separator = findSeparator(bytes, bom);
    const records = parseCsv(bytes, bom, separator, name);
    const columnCount = records.reduce((most, record) => Math.max(most, record.fields.length / 2), 0);
    const field = (row, column) => {
      const fields = records[row].fields;
      return column * 2 < fields.length ? fieldValue(bytes, fields[column * 2], fields[column * 2 + 1]) : new Uint8Array(0);
    };
    return {
      kind: 'csv',
      name,
      encoding: gb18030 ? 'GBK/GB18030' : bom ? 'UTF-8 BOM' : 'UTF-8',
      separator: SEPARATOR_NAMES[separator],
      gb18030,
      rowCount: records.length,
      columnCount,
      columnLabel: (column) => String(column + 1),
      rowValues(row) {
        return Array.from({ length: records[row].fields.length / 2 }, (_, column) => decoder.decode(field(row, column)));
      },
      addressBytes: (row, columns) => joinFields(columns.map((column) => field(row, column))),
      // The file with `english[row]` (bytes, or null for none) after
      // `after`, the last address column; every other byte as it was. An
      // empty line stays empty; a record short of the address column gets
      // empty fields up to it.
      write(after, english) {
        const parts = [bytes.subarray(0, bom)];
        const sep = Uint8Array.of(separator);
        records.forEach((record, row) => {
          const fields = record.fields;
          if (english[row] === null || record.end === record.start) {
            parts.push(bytes.subarray(record.start, record.next));
            return;
          }
          const have = fields.length / 2;
          const insertAt = after < have ? fields[after * 2 + 1] : record.end;
          const lastQuoted = after < have && bytes[fields[after * 2]] === QUOTE;
          parts.push(bytes.subarray(record.start, insertAt));
          for (let missing = have; missing <= after; missing++) parts.push(sep);
          parts.push(sep, fieldBytes(english[row], separator, lastQuoted));
          parts.push(bytes.subarray(insertAt, record.next));
        });
        return new Blob(parts, { type: 'text/csv' });
      },
      outputName: name.replace(/(\.[^.]*)?$/, (extension) => '-en' + (extension || '.csv')),
    };
  }

  // --- opening and converting ---------------------------------------------

  // The table of the file `name` with the contents `bytes`: an .xlsx
  // workbook (a ZIP package) or CSV/TSV text. Raises FileProblem with a
  // message for the user.
  function open(name, bytes) {
    if (bytes[0] === 0x50 && bytes[1] === 0x4b) {
      if (!root.OrderXlsx) throw new Error('order-xlsx.js is not loaded');
      return root.OrderXlsx.open(name, bytes, { FileProblem, joinFields, utf8 });
    }
    if (/\.xls[xmb]?$/i.test(name) || (bytes[0] === 0xd0 && bytes[1] === 0xcf)) {
      throw new FileProblem(`${name} is not an .xlsx workbook (an old .xls file, or one protected by a password). ` +
        'Save it from Excel as "Excel Workbook (.xlsx)" or as CSV, without a password, and open that file.');
    }
    return openCsv(name, bytes);
  }

  // The headers of a table's first row and the address column they name.
  function describe(table, previewRows) {
    const headers = table.rowCount ? table.rowValues(0) : [];
    const suggested = addressColumn(headers);
    return {
      kind: table.kind,
      name: table.name,
      encoding: table.encoding,
      separator: table.separator || null,
      sheet: table.sheet || null,
      rows: table.rowCount,
      columns: Array.from({ length: table.columnCount }, (_, i) => table.columnLabel(i)),
      preview: Array.from({ length: Math.min(previewRows, table.rowCount) }, (_, row) => table.rowValues(row)),
      suggested: suggested >= 0 ? [suggested] : table.columnCount === 1 ? [0] : [],
      header: suggested >= 0,
    };
  }

  // A conversion of `table`'s rows in steps, so that its caller can look at
  // its messages between them. `columns`: the address columns (any order);
  // `header`: whether the first row holds the headers (it gets the new
  // column's name). step() converts the next `count` rows and returns null,
  // or the failure's message; file() is the finished file.
  function job(table, columns, header) {
    const chosen = Array.from(new Set(columns)).sort((a, b) => a - b);
    if (!chosen.length) throw new FileProblem('Choose the column or columns that hold the address.');
    const after = chosen[chosen.length - 1];
    const english = new Array(table.rowCount).fill(null);
    let next = 0;
    if (header && table.rowCount) {
      english[0] = utf8.encode(ENGLISH_HEADER);
      next = 1;
    }
    const done = { english, next: () => next, total: table.rowCount };
    done.step = (engine, count) => {
      const end = Math.min(next + count, table.rowCount);
      const addresses = [];
      for (let row = next; row < end; row++) addresses.push(table.addressBytes(row, chosen));
      const results = convertAll(engine, addresses, table.gb18030);
      if (typeof results === 'string') return results;
      results.forEach((result, i) => {
        english[next + i] = result;
      });
      next = end;
      return null;
    };
    done.finished = () => next >= table.rowCount;
    done.file = () => table.write(after, english);
    return done;
  }

  // The English of each address (bytes), or a failure's message. An
  // address on one line goes with the others of the step through the
  // engine's line road; one with a line break inside is taken whole.
  function convertAll(engine, addresses, gb18030) {
    const results = new Array(addresses.length);
    const multiLine = (address) => address.includes(LF) || address.includes(CR);
    const single = [];
    for (let i = 0; i < addresses.length; i++) {
      if (!multiLine(addresses[i])) {
        single.push(i);
        continue;
      }
      const answer = engine.convertBytes(addresses[i], { whole: true, gb18030 });
      if (!answer.ok) return answer.message;
      results[i] = answer.bytes;
    }
    if (single.length) {
      const size = single.reduce((sum, i) => sum + addresses[i].length + 1, 0);
      const joined = new Uint8Array(size);
      let at = 0;
      for (const i of single) {
        joined.set(addresses[i], at);
        at += addresses[i].length;
        joined[at++] = LF;
      }
      const answer = engine.convertBytes(joined, { gb18030 });
      if (!answer.ok) return answer.message;
      let from = 0;
      for (const i of single) {
        const to = answer.bytes.indexOf(LF, from);
        if (to < 0) return 'The engine gave fewer result lines than addresses.';
        results[i] = answer.bytes.subarray(from, to);
        from = to + 1;
      }
    }
    return results;
  }

  const api = { open, describe, job, addressColumn, joinFields, parseCsv, FileProblem, ENGLISH_HEADER };
  root.OrderFile = api;
  if (typeof module === 'object' && module.exports) module.exports = api;
})(typeof self !== 'undefined' ? self : globalThis);
