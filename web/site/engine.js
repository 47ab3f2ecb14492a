// The converter engine compiled to WebAssembly, as the worker and the tests
// use it: text in, text out, the tables as files of the module.
(function (root) {
  'use strict';

  // The module takes and gives UTF-8; it does the GB18030 work itself.
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');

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

    // The English of `bytes` (a Uint8Array), as a copy in the same encoding:
    // UTF-8, or GB18030 with `options.gb18030`. Taken whole as one address
    // with `options.whole`, else one result line (ended by LF) for each line.
    // { ok: true, bytes } or { ok: false, message }.
    convertBytes(bytes, options) {
      const m = this.module;
      m._addr2en_text_is_gb18030(options && options.gb18030 ? 1 : 0);
      try {
        const at = m._addr2en_input(bytes.length);
        m.HEAPU8.set(bytes, at);
        const failed = m[options && options.whole ? '_addr2en_convert' : '_addr2en_convert_lines'](bytes.length);
        const out = m._addr2en_output();
        const result = m.HEAPU8.slice(out, out + m._addr2en_output_size());
        return failed ? { ok: false, message: decoder.decode(result) } : { ok: true, bytes: result };
      } finally {
        m._addr2en_text_is_gb18030(0);
      }
    }

    heapInUse() {
      return this.module._addr2en_heap_in_use();
    }

    run(text, entry) {
      const m = this.module;
      const bytes = encoder.encode(text);
      const at = m._addr2en_input(bytes.length);
      m.HEAPU8.set(bytes, at);
      const failed = m[entry](bytes.length);
      const out = m._addr2en_output();
      const shown = decoder.decode(m.HEAPU8.subarray(out, out + m._addr2en_output_size()));
      return failed ? { ok: false, message: shown } : { ok: true, text: shown };
    }
  }

  root.Addr2enEngine = Engine;
  if (typeof module === 'object' && module.exports) module.exports = Engine;
})(typeof self !== 'undefined' ? self : globalThis);
