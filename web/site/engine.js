// The converter engine compiled to WebAssembly, as the worker and the tests
// use it: text in, text out, the tables as files of the module.
(function (root) {
  'use strict';

  // Text to the bytes the module takes, and back.
  const textCodec = (function () {
    const decoder = new TextDecoder('gb18030');
    let twoByte = null; // code unit -> [lead, trail]
    let fourByte = null; // BMP code point -> four bytes

    function buildTwoByte() {
      twoByte = new Map();
      const pair = new Uint8Array(2);
      for (let lead = 0x81; lead <= 0xfe; lead++) {
        for (let trail = 0x40; trail <= 0xfe; trail++) {
          if (trail === 0x7f) continue;
          pair[0] = lead;
          pair[1] = trail;
          const text = decoder.decode(pair);
          if (text.length === 1 && text !== '\ufffd' && !twoByte.has(text)) {
            twoByte.set(text, [lead, trail]);
          }
        }
      }
    }

    function buildFourByte() {
      fourByte = new Map();
      const quad = new Uint8Array(4);
      for (let b1 = 0x81; b1 <= 0x84; b1++) {
        for (let b2 = 0x30; b2 <= 0x39; b2++) {
          for (let b3 = 0x81; b3 <= 0xfe; b3++) {
            for (let b4 = 0x30; b4 <= 0x39; b4++) {
              quad[0] = b1;
              quad[1] = b2;
              quad[2] = b3;
              quad[3] = b4;
              const text = decoder.decode(quad);
              if (text.length === 1 && text !== '\ufffd' && !fourByte.has(text)) {
                fourByte.set(text, [b1, b2, b3, b4]);
              }
            }
          }
        }
      }
    }

    function encode(text) {
      const out = new Uint8Array(text.length * 4);
      let size = 0;
      for (const char of text) {
        const code = char.codePointAt(0);
        if (code < 0x80) {
          out[size++] = code;
          continue;
        }
        if (code >= 0x10000) {
          let offset = code - 0x10000;
          const b4 = 0x30 + (offset % 10);
          offset = Math.floor(offset / 10);
          const b3 = 0x81 + (offset % 126);
          offset = Math.floor(offset / 126);
          out.set([0x90 + Math.floor(offset / 10), 0x30 + (offset % 10), b3, b4], size);
          size += 4;
          continue;
        }
        if (!twoByte) buildTwoByte();
        let bytes = twoByte.get(char);
        if (!bytes) {
          if (!fourByte) buildFourByte();
          // A lone surrogate is no character; it stands as U+FFFD.
          bytes = fourByte.get(char) || fourByte.get('\ufffd');
        }
        out.set(bytes, size);
        size += bytes.length;
      }
      return out.subarray(0, size);
    }

    return { encode, decode: (bytes) => decoder.decode(bytes) };
  })();

  class Engine {
    constructor(module) {
      this.module = module;
    }

    // A ready engine. `createModule` is the module's factory; `options`
    // are handed to it (the tests give the WebAssembly bytes this way).
    static async create(createModule, options) {
      return new Engine(await createModule(options || {}));
    }

    // Makes `bytes` (a Uint8Array) the table `name`, "key.txt" or "py.txt",
    // for the conversions from now on.
    setTable(name, bytes) {
      if (name !== 'key.txt' && name !== 'py.txt') throw new Error('no table named ' + name);
      this.module.FS.writeFile('/' + name, bytes);
      this.module._addr2en_tables_changed();
    }

    // Reads the tables now, so that the first conversion is as quick as the
    // others; a table that cannot be read fails the conversion that needs it.
    prepare() {
      this.module._addr2en_prepare();
    }

    removeTable(name) {
      try {
        this.module.FS.unlink('/' + name);
      } catch (e) {
        // already gone
      }
      this.module._addr2en_tables_changed();
    }

    // The English of `text`, taken whole as one address:
    // { ok: true, text } or { ok: false, message }.
    convert(text) {
      return this.run(text, '_addr2en_convert');
    }

    // The English of every line of `text` (LF or CR LF), one result line
    // each, every one ended by LF: { ok: true, text } or { ok: false, message }.
    convertLines(text) {
      return this.run(text, '_addr2en_convert_lines');
    }

    heapInUse() {
      return this.module._addr2en_heap_in_use();
    }

    run(text, entry) {
      const m = this.module;
      const bytes = textCodec.encode(text);
      const at = m._addr2en_input(bytes.length);
      m.HEAPU8.set(bytes, at);
      const failed = m[entry](bytes.length);
      const out = m._addr2en_output();
      const shown = textCodec.decode(m.HEAPU8.subarray(out, out + m._addr2en_output_size()));
      return failed ? { ok: false, message: shown } : { ok: true, text: shown };
    }
  }

  root.Addr2enEngine = Engine;
  if (typeof module === 'object' && module.exports) module.exports = Engine;
})(typeof self !== 'undefined' ? self : globalThis);
