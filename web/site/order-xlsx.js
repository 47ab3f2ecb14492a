// An .xlsx workbook as an order table: the rows of its first sheet read from
// the package's sheet XML, and the workbook written back with one column
// inserted, as Excel inserts a column. Only the XML that names a cell or a
// column at or right of the new one is rewritten (the sheet's cells, column
// widths, merged cells, selections, filters, conditional formats, data
// checks, formulas and defined names that point there, tables, comments,
// pictures and charts); every other part of the package keeps its bytes, so
// other sheets, styles, cells and formatting stay as they were.
//
// The ZIP work is fflate's (loaded before this file; the tests put it on
// globalThis).
(function (root) {
  'use strict';

  const MAX_COLUMNS = 16384; // A to XFD
  const decoder = new TextDecoder('utf-8');
  const encoder = new TextEncoder();

  // --- cells and columns ---------------------------------------------------

  function columnIndex(letters) {
    let index = 0;
    for (const letter of letters.toUpperCase()) index = index * 26 + (letter.charCodeAt(0) - 64);
    return index - 1;
  }

  function columnLetters(index) {
    let letters = '';
    for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
    return letters;
  }

  // One end of a reference ("B7", "$B$7", "B", "$B"; a row alone is left
  // as it is) with its column moved right when it is at or after `at`.
  const END = /^(\$?)([A-Za-z]{1,3})(\$?\d*)$/;
  function shiftEnd(end, at) {
    const m = END.exec(end);
    if (!m) return end;
    const index = columnIndex(m[2]);
    if (index < at || index + 1 >= MAX_COLUMNS) return end;
    const letters = columnLetters(index + 1);
    return m[1] + (m[2] === m[2].toLowerCase() ? letters.toLowerCase() : letters) + m[3];
  }

  // "A1", "A1:C9", "A:C" or a list of them separated by blanks.
  const shiftRefs = (list, at) => list.replace(/[^\s]+/g, (range) => range.split(':').map((end) => shiftEnd(end, at)).join(':'));

  // The formula `formula` (as Excel stores it, no "=") with its references
  // to the sheet moved. `onSheet(name)` tells whether a reference with the
  // sheet name `name` (null for none) is to the sheet.
  const NUMBER = /\d+(?:\.\d*)?(?:[Ee][+-]?\d+)?/y;
  const WORD = /[A-Za-z_\\\u00a0-\uffff][\w.\u00a0-\uffff]*/y;
  const ERROR = /#[A-Za-z0-9/]+[!?]?/y;
  const REF = /(\$?[A-Za-z]{1,3}\$?\d+)(?::(\$?[A-Za-z]{1,3}\$?\d+))?(?![\w.(!$\u00a0-\uffff])|(\$?[A-Za-z]{1,3}):(\$?[A-Za-z]{1,3})(?![\w.(!$\u00a0-\uffff])/y;
  function shiftFormula(formula, onSheet, at) {
    let out = '';
    let i = 0;
    let sheet = null; // the sheet named just before, for the reference after it
    let external = false; // that sheet is in another workbook ([1]Sheet1!)
    const take = (pattern) => {
      pattern.lastIndex = i;
      return pattern.exec(formula);
    };
    while (i < formula.length) {
      const ch = formula[i];
      if (ch === '"' || ch === "'") {
        let j = i + 1;
        while (j < formula.length && !(formula[j] === ch && formula[j + 1] !== ch)) j += formula[j] === ch ? 2 : 1;
        out += formula.slice(i, j + 1);
        if (ch === "'" && formula[j + 1] === '!') {
          const name = formula.slice(i + 1, j).replace(/''/g, "'");
          external = name.startsWith('[');
          sheet = name;
          out += '!';
          i = j + 2;
          continue;
        }
        i = j + 1;
        sheet = null;
        continue;
      }
      if (ch === '[') {
        let depth = 0;
        let j = i;
        do {
          if (formula[j] === '[') depth++;
          else if (formula[j] === ']') depth--;
          j++;
        } while (depth > 0 && j < formula.length);
        out += formula.slice(i, j);
        i = j;
        external = true; // a workbook's number, or a table's columns
        continue;
      }
      if (/\d/.test(ch)) {
        const number = take(NUMBER);
        out += number[0];
        i += number[0].length;
        continue;
      }
      if (ch === '#') {
        const error = take(ERROR);
        if (error) {
          out += error[0];
          i += error[0].length;
          continue;
        }
      }
      const word = take(WORD);
      if (word && formula[i + word[0].length] === '!') {
        sheet = word[0];
        external = i > 0 && formula[i - 1] === ']';
        out += word[0] + '!';
        i += word[0].length + 1;
        continue;
      }
      const ref = ch === '$' || word ? take(REF) : null;
      if (ref && columnIndex(ref[0].replace(/[$\d:]/g, '').slice(0, 3)) < MAX_COLUMNS) {
        const mine = !external && onSheet(sheet);
        out += mine ? ref[0].split(':').map((end) => shiftEnd(end, at)).join(':') : ref[0];
        i += ref[0].length;
      } else if (word) {
        out += word[0];
        i += word[0].length;
      } else {
        out += ch;
        i += 1;
        if (ch !== ':') {
          sheet = null;
          external = false;
        }
        continue;
      }
      sheet = null;
      external = false;
    }
    return out;
  }

  // --- XML -----------------------------------------------------------------

  const ENTITIES = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
  const decodeXml = (text) =>
    !text.includes('&') ? text : text.replace(/&(?:#x([0-9a-fA-F]+)|#(\d+)|(amp|lt|gt|quot|apos));/g, (m, hex, dec, name) =>
      hex ? String.fromCodePoint(parseInt(hex, 16)) : dec ? String.fromCodePoint(Number(dec)) : ENTITIES[name]);
  const escapeXml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const escapeAttribute = (text) => escapeXml(text).replace(/"/g, '&quot;');
  // Text of a cell: characters XML cannot hold, and text that looks like
  // such an escape, written as _xHHHH_.
  const escapeCellText = (text) =>
    escapeXml(
      text.replace(/_(?=x[0-9A-Fa-f]{4}_)|[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g,
        (c) => '_x' + c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0') + '_'),
    );
  const unescapeCellText = (text) => !text.includes('_x') ? text : text.replace(/_x([0-9A-Fa-f]{4})_/g, (m, hex) => String.fromCharCode(parseInt(hex, 16)));

  function attributes(tag) {
    const found = {};
    for (const m of tag.matchAll(/([\w:.-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g)) found[m[1]] = decodeXml(m[2] !== undefined ? m[2] : m[3]);
    return found;
  }

  // The text of a string item or inline string: its runs, without the
  // phonetic guides.
  const stringPatterns = new Map(); // by prefix: made once, used for every string
  function stringText(xml, p) {
    if (!stringPatterns.has(p)) {
      stringPatterns.set(p, { guide: new RegExp(`<${p}rPh\\b[\\s\\S]*?</${p}rPh>`, 'g'), run: new RegExp(`<${p}t(?:\\s[^>]*)?>([\\s\\S]*?)</${p}t>`, 'g') });
    }
    const { guide, run } = stringPatterns.get(p);
    const plain = xml.includes('rPh') ? xml.replace(guide, '') : xml;
    let text = '';
    for (const m of plain.matchAll(run)) text += m[1];
    return unescapeCellText(decodeXml(text));
  }

  // The prefix a part's elements carry ("x:" in some writers' files, mostly none).
  function prefixOf(xml, element) {
    const m = new RegExp(`<(?:(\\w+):)?${element}\\b`).exec(xml);
    return m && m[1] ? m[1] + ':' : '';
  }

  // Formulas and reference lists in elements (<f>, <formula>, <formula1>,
  // <formula2>, <xm:f>, <xm:sqref>, a chart's <c:f>), moved.
  function shiftElements(xml, onSheet, at) {
    return xml.replace(/<((?:\w+:)?)(f|formula|formula1|formula2|sqref)((?:\s[^>]*)?)>([^<]*)<\/\1\2>/g, (whole, p, name, attrs, text) => {
      const moved = name === 'sqref' ? shiftRefs(text, at) : shiftFormula(decodeXml(text), onSheet, at);
      const shifted = name === 'f' && /\sref="/.test(attrs) && onSheet(null) ? attrs.replace(/(\sref=")([^"]*)"/, (m, head, refs) => head + shiftRefs(refs, at) + '"') : attrs;
      const same = moved === (name === 'sqref' ? text : decodeXml(text));
      return same && shifted === attrs ? whole : `<${p}${name}${shifted}>${same ? text : escapeXml(moved)}</${p}${name}>`;
    });
  }

  // --- the package ---------------------------------------------------------

  const folderOf = (path) => path.slice(0, path.lastIndexOf('/') + 1);
  function resolve(base, target) {
    const parts = (target.startsWith('/') ? target.slice(1) : folderOf(base) + target).split('/');
    const out = [];
    for (const part of parts) {
      if (part === '..') out.pop();
      else if (part !== '.') out.push(part);
    }
    return out.join('/');
  }

  // The open workbook `bytes`, named `name`: its first sheet as a table.
  function open(name, bytes, { FileProblem, joinFields, utf8 }) {
    const fflate = root.fflate;
    let files;
    try {
      files = fflate.unzipSync(bytes);
    } catch (failure) {
      throw new FileProblem(`${name} cannot be read as an .xlsx workbook (${failure.message}). Open it in Excel, save it as "Excel Workbook (.xlsx)" and open that file.`);
    }
    const notWorkbook = () => new FileProblem(`${name} is a ZIP file but no .xlsx workbook. Save it from Excel as "Excel Workbook (.xlsx)", or as CSV, and open that file.`);
    const texts = new Map();
    const text = (path) => {
      if (!texts.has(path)) texts.set(path, files[path] ? decoder.decode(files[path]) : null);
      return texts.get(path);
    };
    const relationships = (part) => {
      const xml = text(folderOf(part) + '_rels/' + part.slice(part.lastIndexOf('/') + 1) + '.rels') || '';
      return Array.from(xml.matchAll(/<(?:\w+:)?Relationship\b[^>]*>/g), (m) => {
        const a = attributes(m[0]);
        return { id: a.Id, type: a.Type || '', path: a.TargetMode === 'External' ? null : resolve(part, a.Target || '') };
      });
    };
    const ofType = (list, type) => list.filter((r) => r.path && r.type.endsWith('/' + type));
    const office = ofType(relationships(''), 'officeDocument')[0];
    const workbookPath = office ? office.path : 'xl/workbook.xml';
    const workbookXml = text(workbookPath);
    if (!workbookXml) throw notWorkbook();
    const workbookRels = relationships(workbookPath);
    const sheets = Array.from(workbookXml.matchAll(/<(?:\w+:)?sheet\b[^>]*>/g), (m) => {
      const a = attributes(m[0]);
      const rel = workbookRels.find((r) => r.id === (a['r:id'] || Object.entries(a).find(([k]) => k.endsWith(':id'))?.[1]));
      return { name: a.name, id: a.sheetId, path: rel && rel.path, worksheet: Boolean(rel && rel.type.endsWith('/worksheet')) };
    }).filter((sheet) => sheet.path && files[sheet.path]);
    // The first sheet of cells (a chart sheet has none).
    const sheet = sheets.find((s) => s.worksheet);
    if (!sheet) throw notWorkbook();
    const sheetXml = text(sheet.path);
    const p = prefixOf(sheetXml, 'worksheet');

    const strings = [];
    const stringsRel = ofType(workbookRels, 'sharedStrings')[0];
    const stringsXml = stringsRel ? text(stringsRel.path) : null;
    if (stringsXml) {
      const sp = prefixOf(stringsXml, 'sst');
      for (const m of stringsXml.matchAll(new RegExp(`<${sp}si\\b[^>]*?(?:/>|>([\\s\\S]*?)</${sp}si>)`, 'g'))) strings.push(stringText(m[1] || '', sp));
    }

    // The rows of the sheet: where each row and cell is in the XML.
    const dataOpen = new RegExp(`<${p}sheetData\\b[^>]*?(/?)>`).exec(sheetXml);
    const dataStart = dataOpen ? dataOpen.index + dataOpen[0].length : sheetXml.length;
    const dataEnd = dataOpen && !dataOpen[1] ? sheetXml.indexOf(`</${p}sheetData>`, dataStart) : dataStart;
    const rows = [];
    const rowPattern = new RegExp(`<${p}row\\b([^>]*?)(?:/>|>([\\s\\S]*?)</${p}row>)`, 'g');
    const cellPattern = new RegExp(`<${p}c\\b([^>]*?)(?:/>|>([\\s\\S]*?)</${p}c>)`, 'g');
    rowPattern.lastIndex = dataStart;
    let number = 0;
    for (let m; (m = rowPattern.exec(sheetXml)) && m.index < dataEnd;) {
      const r = /\sr="(\d+)"/.exec(m[1]);
      number = r ? Number(r[1]) : number + 1;
      const row = { start: m.index, end: m.index + m[0].length, attrs: m[1], number, cells: [], inner: m[2] === undefined ? -1 : m.index + m[0].indexOf('>') + 1 };
      if (m[2]) {
        let column = -1;
        cellPattern.lastIndex = 0;
        for (let c; (c = cellPattern.exec(m[2]));) {
          const ref = /\sr="([A-Za-z]+)\d+"/.exec(c[1]);
          column = ref ? columnIndex(ref[1]) : column + 1;
          row.cells.push({ column, start: row.inner + c.index, end: row.inner + c.index + c[0].length, attrs: c[1], body: c[2] || '' });
        }
      }
      rows.push(row);
    }
    const columnCount = rows.reduce((most, row) => (row.cells.length ? Math.max(most, row.cells[row.cells.length - 1].column + 1) : most), 0);

    const valuePattern = new RegExp(`<${p}v>([\\s\\S]*?)</${p}v>`);
    const inlinePattern = new RegExp(`<${p}is>([\\s\\S]*?)</${p}is>`);
    function cellText(cell) {
      const type = (/\st="([^"]*)"/.exec(cell.attrs) || [])[1];
      if (type === 'inlineStr') {
        const inline = inlinePattern.exec(cell.body);
        return inline ? stringText(inline[1], p) : '';
      }
      const value = valuePattern.exec(cell.body);
      if (!value) return '';
      const raw = decodeXml(value[1]);
      if (type === 's') return strings[Number(raw)] ?? '';
      if (type === 'b') return raw === '1' ? 'TRUE' : 'FALSE';
      return type === 'str' ? unescapeCellText(raw) : raw;
    }
    const cellAt = (row, column) => rows[row].cells.find((cell) => cell.column === column);

    return {
      kind: 'xlsx',
      name,
      encoding: 'xlsx',
      sheet: sheet.name,
      gb18030: false,
      rowCount: rows.length,
      columnCount,
      columnLabel: columnLetters,
      rowValues(row) {
        const cells = rows[row].cells;
        const values = new Array(cells.length ? cells[cells.length - 1].column + 1 : 0).fill('');
        for (const cell of cells) values[cell.column] = cellText(cell);
        return values;
      },
      addressBytes(row, columns) {
        return joinFields(columns.map((column) => {
          const cell = cellAt(row, column);
          return utf8.encode(cell ? cellText(cell) : '');
        }));
      },
      write(after, english) {
        const at = after + 1;
        const onSheet = (name) => name === null || name === sheet.name;
        const elsewhere = (name) => name === sheet.name;
        const changed = {};
        changed[sheet.path] = writeSheet(sheetXml, p, rows, at, english, onSheet);
        for (const other of sheets) {
          if (other === sheet) continue;
          const xml = text(other.path);
          if (xml.includes(sheet.name)) changed[other.path] = shiftElements(xml, elsewhere, at);
        }
        changed[workbookPath] = workbookXml.replace(/(<(?:\w+:)?definedName\b[^>]*>)([^<]*)(<\/(?:\w+:)?definedName>)/g, (m, open, body, close) => {
          const moved = shiftFormula(decodeXml(body), elsewhere, at);
          return moved === decodeXml(body) ? m : open + escapeXml(moved) + close;
        });
        for (const rel of relationships(sheet.path)) {
          const xml = rel.path && text(rel.path);
          if (!xml) continue;
          if (rel.type.endsWith('/table')) changed[rel.path] = writeTable(xml, at, (number) => english[rows.findIndex((row) => row.number === number)]);
          else if (/\/(comments|threadedComment)$/.test(rel.type)) changed[rel.path] = xml.replace(/(\sref=")([^"]*)"/g, (m, head, refs) => head + shiftRefs(refs, at) + '"');
          else if (rel.type.endsWith('/vmlDrawing')) changed[rel.path] = writeVml(xml, at);
          else if (rel.type.endsWith('/drawing')) changed[rel.path] = xml.replace(/<((?:\w+:)?)col>(\d+)<\/\1col>/g, (m, q, n) => (Number(n) >= at ? `<${q}col>${Number(n) + 1}</${q}col>` : m));
        }
        for (const path of Object.keys(files)) {
          if (/^xl\/charts\/chart[^/]*\.xml$/.test(path)) changed[path] = shiftElements(text(path), elsewhere, at);
          if (/^xl\/pivotCache\/pivotCacheDefinition[^/]*\.xml$/.test(path)) {
            changed[path] = text(path).replace(/<(?:\w+:)?worksheetSource\b[^>]*>/g, (tag) =>
              attributes(tag).sheet === sheet.name ? tag.replace(/(\sref=")([^"]*)"/, (m, head, refs) => head + shiftRefs(refs, at) + '"') : tag);
          }
        }
        const chain = ofType(workbookRels, 'calcChain')[0];
        if (chain && files[chain.path]) {
          let current = null;
          changed[chain.path] = text(chain.path).replace(/<(?:\w+:)?c\b[^>]*>/g, (tag) => {
            const i = /\si="(\d+)"/.exec(tag);
            if (i) current = i[1];
            return current === sheet.id ? tag.replace(/(\sr=")([^"]*)"/, (m, head, ref) => head + shiftRefs(ref, at) + '"') : tag;
          });
        }
        const out = {};
        for (const [path, data] of Object.entries(files)) {
          const xml = changed[path];
          out[path] = xml === undefined || xml === text(path) ? data : encoder.encode(xml);
        }
        return new Blob([fflate.zipSync(out, { level: 1 })], { type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' });
      },
      outputName: name.replace(/(\.[^.]*)?$/, (extension) => '-en' + (extension || '.xlsx')),
    };
  }

  // The sheet with the new column's cells (`english[row]`: UTF-8 bytes, or
  // null or empty for none) at column `at`, and every reference at or right
  // of it moved.
  function writeSheet(xml, p, rows, at, english, onSheet) {
    const pieces = [];
    const head = rows.length ? rows[0].start : xml.length;
    pieces.push(writeOutsideRows(xml.slice(0, head), p, at, onSheet));
    let cursor = head;
    const letters = columnLetters(at);
    rows.forEach((row, i) => {
      pieces.push(xml.slice(cursor, row.start));
      const value = english[i] && english[i].length ? decoder.decode(english[i]) : null;
      const styled = row.cells.filter((cell) => cell.column < at).pop();
      const style = styled && styled.column === at - 1 ? /\ss="(\d+)"/.exec(styled.attrs) : null;
      const added = value === null ? '' : `<${p}c r="${letters}${row.number}"${style ? ` s="${style[1]}"` : ''} t="inlineStr"><${p}is><${p}t xml:space="preserve">${escapeCellText(value)}</${p}t></${p}is></${p}c>`;
      let attrs = row.attrs.replace(/(\sspans=")(\d+):(\d+)"/, (m, lead, low, high) => {
        let from = Number(low) > at ? Number(low) + 1 : Number(low);
        let to = Number(high) > at ? Number(high) + 1 : Number(high);
        if (added) {
          from = Math.min(from, at + 1);
          to = Math.max(to, at + 1);
        }
        return `${lead}${from}:${to}"`;
      });
      if (row.inner < 0) {
        pieces.push(added ? `<${p}row${attrs}>${added}</${p}row>` : xml.slice(row.start, row.end));
        cursor = row.end;
        return;
      }
      pieces.push(`<${p}row${attrs}>`);
      let at_ = row.inner;
      let placed = !added;
      for (const cell of row.cells) {
        pieces.push(xml.slice(at_, cell.start));
        if (!placed && cell.column >= at) {
          pieces.push(added);
          placed = true;
        }
        const original = xml.slice(cell.start, cell.end);
        if (cell.column < at && !cell.body.includes('<' + p + 'f')) {
          pieces.push(original);
        } else {
          const moved = cell.column >= at ? original.replace(/^(<[^>]*?\sr=")([A-Za-z]+)(\d+)"/, (m, lead, col, n) => lead + columnLetters(columnIndex(col) + 1) + n + '"') : original;
          pieces.push(shiftElements(moved, onSheet, at));
        }
        at_ = cell.end;
      }
      const close = row.end - `</${p}row>`.length;
      pieces.push(xml.slice(at_, close));
      if (!placed) pieces.push(added);
      pieces.push(xml.slice(close, row.end));
      cursor = row.end;
    });
    pieces.push(writeOutsideRows(xml.slice(cursor), p, at, onSheet));
    return pieces.join('');
  }

  // The sheet's XML before and after the rows: column widths, the used
  // range, selections, merged cells, filters, conditional formats, data
  // checks, links, moved.
  function writeOutsideRows(xml, p, at, onSheet) {
    let out = xml.replace(new RegExp(`<${p}col\\b[^>]*>`, 'g'), (tag) => {
      const min = Number((/\smin="(\d+)"/.exec(tag) || [])[1]);
      const max = Number((/\smax="(\d+)"/.exec(tag) || [])[1]);
      // 1-based: a span from right of the new column moves; one that reaches
      // the last address column widens, the new column taking its width.
      const [from, to] = min > at ? [min + 1, max + 1] : max >= at ? [min, max + 1] : [min, max];
      return tag.replace(/(\smin=")\d+"/, `$1${from}"`).replace(/(\smax=")\d+"/, `$1${to}"`);
    });
    out = shiftFilterColumns(out, at);
    out = out.replace(/<((?:\w+:)?)(\w+)\b[^>]*>/g, (tag, q, name) =>
      tag.replace(/(\s(?:ref|sqref|activeCell|topLeftCell)=")([^"]*)"/g, (m, head, refs) => {
        const ends = shiftRefs(refs, at).split(':');
        if (name === 'dimension') {
          // The used range takes in the new column.
          const last = /^([A-Za-z]+)(\d+)$/.exec(ends[ends.length - 1]);
          if (last && columnIndex(last[1]) < at) {
            const widened = columnLetters(at) + last[2];
            if (ends.length === 1) ends.push(widened);
            else ends[ends.length - 1] = widened;
          }
        }
        return head + ends.join(':') + '"';
      }));
    return shiftElements(out, onSheet, at);
  }

  // A filter's columns are counted from its first: those right of the new
  // column move with it.
  function shiftFilterColumns(xml, at) {
    return xml.replace(/<((?:\w+:)?)autoFilter\b([^>]*?)(\/>|>[\s\S]*?<\/\1autoFilter>)/g, (block, q, attrs) => {
      const ref = /\sref="\$?([A-Za-z]+)/.exec(attrs);
      const first = ref ? columnIndex(ref[1]) : at;
      if (first >= at) return block;
      return block.replace(/(<(?:\w+:)?filterColumn\b[^>]*?\scolId=")(\d+)"/g, (m, head, id) => (Number(id) >= at - first ? `${head}${Number(id) + 1}"` : m));
    });
  }

  // A table of the sheet: its range moved or widened; a new column inside
  // it gets its own entry, named as its cell in the table's header row
  // (`added(row number)`: that cell's text as UTF-8 bytes, or nothing).
  function writeTable(xml, at, added) {
    const tag = /<(?:\w+:)?table\b[^>]*>/.exec(xml);
    const range = tag && /\sref="([A-Za-z]+)(\d+):([A-Za-z]+)\d+"/.exec(tag[0]);
    let out = shiftFilterColumns(xml, at).replace(/(\s(?:ref|sqref)=")([^"]*)"/g, (m, head, refs) => head + shiftRefs(refs, at) + '"');
    if (!range) return out;
    const first = columnIndex(range[1]);
    const last = columnIndex(range[3]);
    const header = /\sheaderRowCount="0"/.test(tag[0]) ? null : added(Number(range[2]));
    if (!(first < at && at <= last)) return out;
    const ids = Array.from(out.matchAll(/<(?:\w+:)?tableColumn\b[^>]*?\sid="(\d+)"/g), (m) => Number(m[1]));
    const names = new Set(Array.from(out.matchAll(/<(?:\w+:)?tableColumn\b[^>]*?\sname="([^"]*)"/g), (m) => decodeXml(m[1]).toLowerCase()));
    let name = header && header.length ? decoder.decode(header) : 'Column';
    for (let n = 2; names.has(name.toLowerCase()); n++) name = name.replace(/\d*$/, String(n));
    let seen = 0;
    out = out.replace(/<((?:\w+:)?)tableColumn\b(?:[^>]*?\/>|[\s\S]*?<\/\1tableColumn>)/g, (column, q) => {
      seen++;
      return seen === at - first + 1 ? `<${q}tableColumn id="${Math.max(0, ...ids) + 1}" name="${escapeAttribute(name)}"/>` + column : column;
    });
    return out.replace(/(<(?:\w+:)?tableColumns\b[^>]*?\scount=")(\d+)"/, (m, head, count) => `${head}${Number(count) + 1}"`);
  }

  // The comment boxes' places (legacy drawing): zero-based columns.
  function writeVml(xml, at) {
    return xml
      .replace(/<x:Column>(\d+)<\/x:Column>/g, (m, n) => (Number(n) >= at ? `<x:Column>${Number(n) + 1}</x:Column>` : m))
      .replace(/<x:Anchor>([^<]*)<\/x:Anchor>/g, (m, list) => {
        const values = list.split(',');
        for (const i of [0, 4]) {
          if (values[i] !== undefined && Number(values[i]) >= at) values[i] = String(Number(values[i]) + 1).padStart(values[i].length, ' ');
        }
        return `<x:Anchor>${values.join(',')}</x:Anchor>`;
      });
  }

  const api = { open, shiftFormula, shiftRefs, columnIndex, columnLetters };
  root.OrderXlsx = api;
  if (typeof module === 'object' && module.exports) module.exports = api;
})(typeof self !== 'undefined' ? self : globalThis);
