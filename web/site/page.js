// The page: its boxes and buttons, talking to the engine in worker.js.
'use strict';

(function () {
  const TEXTS = {
    zh: {
      title: '地址转换工具',
      privacy: '地址只在你的设备上转换，不会发送到任何地方；页面载入后断网也能用。',
      tabs: '地址转换',
      tabConvert: '转换',
      tabBatch: '批量',
      tabTables: '码表',
      tabHelp: '帮助',
      addressLabel: '中文地址：',
      addressHint: '按 Ctrl+Enter 也可以转换。',
      convert: '转换',
      loading: '正在载入…',
      ready: '可以转换了。',
      loadFailed: '页面没有载入完整，无法转换：',
      resultLabel: '英文地址：',
      readingsNote: '括号里是按同一个字的几种读音拼出的写法，工具无法确定地名用的是哪一个，请保留正确的一个，例如把 (Zhongya Chongya) 改成 Chongya。',
      copy: '复制英文地址',
      copied: '已复制。',
      copyFailed: '无法复制，请手动选中后复制。',
      batchIntro: '每行一个地址，每个地址得到一行结果，顺序不变；空行得到空行。可以粘贴，也可以打开文本文件，或者 CSV、Excel（.xlsx）订单表格。',
      batchFileHint: '文本文件（UTF-8 或 GBK）每行一个地址。CSV 或 .xlsx 表格：选好地址所在的列，得到同样的文件，地址列后面多一列英文地址，其他内容不变。',
      orderReading: (name) => `正在读取 ${name}…`,
      orderCsv: (name, encoding, separator, rows) => `${name}：CSV 表格，${encoding}，${separator}分隔，${rows} 行。`,
      orderXlsx: (name, sheet, rows) => `${name}：Excel 表格，转换第一个工作表“${sheet}”，${rows} 行。`,
      separators: { ',': '逗号', tab: '制表符', ';': '分号' },
      orderHeader: '第一行是标题',
      orderColumns: '地址所在的列（可选几列，按列的顺序连在一起）：',
      orderColumn: (label, header) => (header ? `${label} 列：${header}` : `${label} 列`),
      orderPreview: (shown, total) => `前 ${shown} 行，共 ${total} 行`,
      orderNoColumn: '请先选择地址所在的列。',
      orderDone: (rows, seconds, name) => `完成：${rows} 行，用时 ${seconds} 秒。按“下载结果”得到 ${name}。`,
      batchInputLabel: '地址（每行一个）：',
      batchFileLabel: '或者打开文件：',
      batchConvert: '全部转换',
      cancel: '停止',
      progressLabel: '进度：',
      batchOutputLabel: '英文地址（每行一个）：',
      download: '下载结果',
      copyAll: '复制全部结果',
      batchProgress: (done, total) => `${done} / ${total} 行`,
      batchDone: (lines, seconds) => `完成：${lines} 行，用时 ${seconds} 秒。`,
      batchCancelled: '已停止。',
      batchFailed: '转换失败，没有结果。',
      batchMore: (shown, total) => `这里只显示前 ${shown} 行，全部 ${total} 行请下载。`,
      fileRead: (name, encoding, lines) => `已读入 ${name}（${encoding}，${lines} 行），按“全部转换”转换这个文件。`,
      typedLines: '将转换上面输入的地址。',
      tablesIntro: '转换由两个码表决定：key.txt（地址用词和英文）和 py.txt（每个汉字的拼音）。修改过码表的用户可以在这里换上自己的文件（GBK 编码，和桌面版一样），只在这个页面里有效，关闭页面后恢复。',
      keyFileLabel: '关键字码表 key.txt：',
      pyFileLabel: '拼音码表 py.txt：',
      tablesShipped: '正在使用随页面提供的码表。',
      tablesOwn: (names) => `正在使用你的 ${names}。`,
      tablesReset: '恢复随页面提供的码表',
      helpPageTitle: '关于这个页面',
      helpPage1: '转换在你的浏览器里完成：地址不会发送到任何服务器。',
      helpPage2: '链接里 # 后面的地址会在页面打开时立即转换，例如 index.html#中国北京市海淀区。',
      helpPage3: '结果和桌面版、命令行版逐字节相同。',
      helpPage4: '订单表格（CSV 或 .xlsx）也只在你的设备上读取和写回：得到的文件在地址列后面多一列 English address，其他内容不变。',
      copyright: '版权所有 © 墨鸥工具',
      ok: '确定',
      switchTo: 'English',
      switchLabel: 'Switch to English',
    },
    en: {
      title: 'Address Conversion Tool',
      privacy: 'Addresses are converted on your device and sent nowhere; once loaded, the page works offline.',
      tabs: 'Address conversion',
      tabConvert: 'Convert',
      tabBatch: 'Batch',
      tabTables: 'Tables',
      tabHelp: 'Help',
      addressLabel: 'Chinese address:',
      addressHint: 'Ctrl+Enter converts too.',
      convert: 'Convert',
      loading: 'Loading…',
      ready: 'Ready to convert.',
      loadFailed: 'The page did not load completely and cannot convert: ',
      resultLabel: 'English address:',
      readingsNote: 'The parentheses hold a name spelled with each reading of one of its characters; the tool cannot tell which one the name uses. Keep the right one, e.g. change (Zhongya Chongya) to Chongya.',
      copy: 'Copy the English address',
      copied: 'Copied.',
      copyFailed: 'Could not copy; select the text and copy it by hand.',
      batchIntro: 'One address per line; each gets one result line, in order, and an empty line gives an empty line. Paste them, or open a text file, or an order table in CSV or Excel (.xlsx).',
      batchFileHint: 'A text file (UTF-8 or GBK) holds one address per line. A CSV or .xlsx table: choose the address column(s) and get the same file back with an English address column after them, everything else unchanged.',
      orderReading: (name) => `Reading ${name}…`,
      orderCsv: (name, encoding, separator, rows) => `${name}: CSV table, ${encoding}, ${separator}-separated, ${rows} rows.`,
      orderXlsx: (name, sheet, rows) => `${name}: Excel table; its first sheet, “${sheet}”, is converted; ${rows} rows.`,
      separators: { ',': 'comma', tab: 'tab', ';': 'semicolon' },
      orderHeader: 'The first row holds the headers',
      orderColumns: 'Columns that hold the address (several are joined in column order):',
      orderColumn: (label, header) => (header ? `Column ${label}: ${header}` : `Column ${label}`),
      orderPreview: (shown, total) => `The first ${shown} of ${total} rows`,
      orderNoColumn: 'Choose the column or columns that hold the address first.',
      orderDone: (rows, seconds, name) => `Done: ${rows} rows in ${seconds} s. Download the results to get ${name}.`,
      batchInputLabel: 'Addresses (one per line):',
      batchFileLabel: 'Or open a file:',
      batchConvert: 'Convert all',
      cancel: 'Stop',
      progressLabel: 'Progress:',
      batchOutputLabel: 'English addresses (one per line):',
      download: 'Download the results',
      copyAll: 'Copy all results',
      batchProgress: (done, total) => `${done} / ${total} lines`,
      batchDone: (lines, seconds) => `Done: ${lines} lines in ${seconds} s.`,
      batchCancelled: 'Stopped.',
      batchFailed: 'The conversion failed; there are no results.',
      batchMore: (shown, total) => `Only the first ${shown} lines are shown here; download all ${total}.`,
      fileRead: (name, encoding, lines) => `Read ${name} (${encoding}, ${lines} lines); Convert all converts this file.`,
      typedLines: 'The addresses typed above will be converted.',
      tablesIntro: 'Two tables drive the conversion: key.txt (address words and their English) and py.txt (the pinyin of every character). If you edit tables, choose your own files here (GBK, as for the desktop tool); they apply in this page only, until it is closed.',
      keyFileLabel: 'Keyword table key.txt:',
      pyFileLabel: 'Pinyin table py.txt:',
      tablesShipped: 'Using the tables shipped with the page.',
      tablesOwn: (names) => `Using your ${names}.`,
      tablesReset: 'Back to the shipped tables',
      helpPageTitle: 'About this page',
      helpPage1: 'The conversion runs in your browser: no address is sent to any server.',
      helpPage2: 'An address after # in the link is converted as soon as the page opens, e.g. index.html#中国北京市海淀区.',
      helpPage3: 'Results are byte for byte those of the desktop and command-line tools.',
      helpPage4: 'Order tables (CSV or .xlsx) are read and written back on your device too: the file you get has an English address column after the address column(s), everything else unchanged.',
      copyright: 'Copyright © 墨鸥工具',
      ok: 'OK',
      switchTo: '中文',
      switchLabel: '切换到中文',
    },
  };
  // Lines of a batch shown on the page; all of them go into the download.
  // (A text box lays out all of its lines, which takes seconds for many
  // thousands: the lines of an opened file stay out of the boxes too.)
  const SHOWN_LINES = 200;

  const $ = (id) => document.getElementById(id);
  let language = /^zh\b/i.test(navigator.language || '') ? 'zh' : 'en';
  let status = { key: 'loading', extra: '' };
  const text = (key, ...args) => {
    const value = TEXTS[language][key];
    return typeof value === 'function' ? value(...args) : value;
  };

  function applyLanguage() {
    document.documentElement.lang = language === 'zh' ? 'zh-CN' : 'en';
    for (const element of document.querySelectorAll('[data-text]')) {
      const value = TEXTS[language][element.dataset.text];
      if (typeof value === 'string') element.textContent = value;
    }
    for (const element of document.querySelectorAll('[data-label]')) {
      element.setAttribute('aria-label', text(element.dataset.label));
    }
    const toggle = $('language');
    toggle.textContent = text('switchTo');
    toggle.lang = language === 'zh' ? 'en' : 'zh-CN';
    toggle.setAttribute('aria-label', text('switchLabel'));
    $('help-english').hidden = language !== 'en';
    showStatus(status.key, status.extra);
    showTablesStatus();
    if (order) showOrder();
  }

  function showStatus(key, extra = '') {
    status = { key, extra };
    $('status').textContent = text(key) + extra;
  }

  // Tabs: arrows move between them, as in a desktop tab strip.
  const tabs = Array.from(document.querySelectorAll('[role="tab"]'));
  function selectTab(tab, focus) {
    for (const other of tabs) {
      const selected = other === tab;
      other.setAttribute('aria-selected', String(selected));
      other.tabIndex = selected ? 0 : -1;
      $(other.getAttribute('aria-controls')).hidden = !selected;
    }
    if (focus) tab.focus();
  }
  for (const tab of tabs) {
    tab.addEventListener('click', () => selectTab(tab, false));
    tab.addEventListener('keydown', (event) => {
      const index = tabs.indexOf(tab);
      let next = null;
      if (event.key === 'ArrowRight') next = tabs[(index + 1) % tabs.length];
      if (event.key === 'ArrowLeft') next = tabs[(index + tabs.length - 1) % tabs.length];
      if (event.key === 'Home') next = tabs[0];
      if (event.key === 'End') next = tabs[tabs.length - 1];
      if (next) {
        event.preventDefault();
        selectTab(next, true);
      }
    });
  }

  // The error box: the failure's message, as the desktop tool shows it.
  let focusBeforeError = null;
  function showError(message) {
    focusBeforeError = document.activeElement;
    $('error-message').textContent = message;
    const box = $('error-box');
    if (!box.open) box.showModal();
    $('error-ok').focus();
  }
  $('error-ok').addEventListener('click', () => $('error-box').close());
  $('error-box').addEventListener('close', () => {
    if (focusBeforeError && focusBeforeError.focus) focusBeforeError.focus();
  });

  // Once the page works, its files are stored for the next visit without a
  // network (a page opened from a file, or a browser without service
  // workers, simply goes without).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('offline.js').catch(() => {});
  }

  // The engine, in its worker.
  window.addr2enWorkerAskedAt = performance.now();
  const worker = new Worker('worker.js');
  const pending = new Map(); // id -> callback of a single conversion
  let nextId = 1;
  let ready = false;
  let currentBatch = null; // {id, started, fileName}

  worker.onmessage = (event) => {
    const message = event.data;
    switch (message.type) {
      case 'ready':
        ready = true;
        $('convert').disabled = false;
        $('batch-convert').disabled = false;
        showStatus('ready');
        window.addr2enReadyAt = performance.now();
        window.addr2enWorkerSteps = message.steps;
        document.documentElement.dataset.ready = 'true';
        convertFragment();
        keepForOffline();
        break;
      case 'load-failed':
        showStatus('loadFailed', message.message);
        break;
      case 'converted': {
        const callback = pending.get(message.id);
        pending.delete(message.id);
        if (callback) callback(message);
        break;
      }
      case 'progress':
        if (currentBatch && message.id === currentBatch.id) showProgress(message.done, message.total);
        break;
      case 'batch-done':
        if (currentBatch && message.id === currentBatch.id) finishBatch(message);
        break;
      case 'cancelled':
        if (currentBatch && message.id === currentBatch.id) {
          endBatch();
          $('batch-status').textContent = text('batchCancelled');
        }
        break;
      case 'table-set':
        showTablesStatus();
        break;
      case 'table-opened':
        if (message.id === orderOpening) openedOrder(message);
        break;
      case 'table-done':
        if (currentBatch && message.id === currentBatch.id) finishOrder(message);
        break;
    }
  };

  function requestConversion(address) {
    return new Promise((resolve) => {
      const id = nextId++;
      pending.set(id, resolve);
      worker.postMessage({ type: 'convert', id, text: address });
    });
  }

  // The address box's text as the desktop tool reads its box: lines joined
  // by CR LF.
  const withCrLf = (value) => value.replace(/\r\n|\r|\n/g, '\r\n');

  async function convert() {
    if (!ready) return;
    const answer = await requestConversion(withCrLf($('address').value));
    if (!answer.ok) {
      // A failure changes nothing: the result box keeps what it had.
      showError(answer.message);
      return;
    }
    const result = $('result');
    // The same result leaves the box alone, with any choice made in it.
    const shown = answer.text.replace(/\r\n|\r/g, '\n');
    if (result.value !== shown) result.value = shown;
    showReadingsNote();
  }

  // A word spelled with each reading of a character stands in parentheses,
  // e.g. "(Zhong'an Chong'an)".
  function showReadingsNote() {
    $('readings-note').hidden = !/\([a-zü']+(?: [a-zü']+)+\)/i.test($('result').value);
  }

  // The clipboard interface needs a secure page (https or this machine);
  // elsewhere the older copy command does it from a selected box.
  async function copyText(value, statusElement, box) {
    try {
      await navigator.clipboard.writeText(value);
      statusElement.textContent = text('copied');
      return;
    } catch (e) {
      // falls through to the older way
    }
    let copied = false;
    if (box && box.value === value) {
      box.focus();
      box.select();
      copied = document.execCommand('copy');
    }
    statusElement.textContent = text(copied ? 'copied' : 'copyFailed');
  }

  $('convert').addEventListener('click', convert);
  $('address').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      convert();
    }
  });
  $('result').addEventListener('input', showReadingsNote);
  $('copy').addEventListener('click', () => copyText($('result').value, $('copy-status'), $('result')));

  // An address after "#" in the page's address is converted at once; it
  // never leaves the device, as no browser sends the fragment.
  function fragmentAddress() {
    const raw = location.hash.slice(1);
    if (!raw) return null;
    try {
      return decodeURIComponent(raw);
    } catch (e) {
      return raw; // a "%" that starts no escape is the character itself
    }
  }
  function convertFragment() {
    const address = fragmentAddress();
    if (address === null) return;
    $('address').value = address;
    selectTab($('tab-convert'), false);
    convert();
  }
  window.addEventListener('hashchange', () => {
    if (ready) convertFragment();
  });

  // Many addresses.
  let batchResult = '';
  let batchFile = null; // the file opened: {name, text}, converted in place of the box
  let batchResultName = ''; // the file the results shown came from
  let batchDownload = null; // an order file's result: {file (a Blob), name}

  // A file's text: UTF-8 when it is that (a byte-order mark is dropped),
  // otherwise GBK/GB18030, as Chinese spreadsheets save it.
  function decodeFile(bytes) {
    try {
      return { value: new TextDecoder('utf-8', { fatal: true }).decode(bytes), encoding: 'UTF-8' };
    } catch (e) {
      return { value: new TextDecoder('gb18030').decode(bytes), encoding: 'GBK/GB18030' };
    }
  }

  // An order file: a CSV or .xlsx table, read in the worker. `order` is
  // the open one: {info (OrderFile.describe), columns, header, result}.
  let order = null;
  let orderOpening = 0; // the id of the file being read
  const isOrderFile = (name) => /\.(csv|tsv|xlsx|xlsm|xls)$/i.test(name);

  $('batch-file').addEventListener('change', async () => {
    const file = $('batch-file').files[0];
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    $('batch-input').value = '';
    if (isOrderFile(file.name)) {
      batchFile = null;
      orderOpening = nextId++;
      $('batch-status').textContent = text('orderReading', file.name);
      worker.postMessage({ type: 'open-table', id: orderOpening, name: file.name, bytes }, [bytes.buffer]);
      return;
    }
    closeOrder();
    const decoded = decodeFile(bytes);
    batchFile = { name: file.name, text: decoded.value };
    const lines = decoded.value.split('\n').length - (decoded.value.endsWith('\n') ? 1 : 0);
    $('batch-status').textContent = text('fileRead', file.name, decoded.encoding, lines);
    $('batch-input').placeholder = $('batch-status').textContent;
  });
  $('batch-input').addEventListener('input', () => {
    if (!batchFile && !order) return;
    batchFile = null;
    closeOrder();
    $('batch-file').value = '';
    $('batch-input').placeholder = '';
    $('batch-status').textContent = text('typedLines');
  });

  function openedOrder(message) {
    orderOpening = 0;
    if (!message.ok) {
      closeOrder();
      $('batch-file').value = '';
      $('batch-status').textContent = '';
      showError(message.message);
      return;
    }
    const info = message.table;
    order = { info, columns: new Set(info.suggested), header: info.header, result: null };
    $('batch-input').placeholder = '';
    $('order-header').checked = info.header;
    showOrder();
    $('batch-status').textContent = $('order-summary').textContent;
  }

  function closeOrder() {
    order = null;
    $('order-view').hidden = true;
    $('lines-output').hidden = false;
  }

  // The open order file: what it is, its columns to choose from, and its
  // first rows, with the English column once converted.
  function showOrder() {
    const { info, result } = order;
    $('order-view').hidden = false;
    $('lines-output').hidden = true;
    $('order-summary').textContent =
      info.kind === 'xlsx'
        ? text('orderXlsx', info.name, info.sheet, info.rows)
        : text('orderCsv', info.name, info.encoding, text('separators')[info.separator], info.rows);
    const headers = order.header && info.preview.length ? info.preview[0] : [];
    const list = $('order-columns');
    list.textContent = '';
    info.columns.forEach((label, column) => {
      const item = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.checked = order.columns.has(column);
      box.addEventListener('change', () => {
        if (box.checked) order.columns.add(column);
        else order.columns.delete(column);
        order.result = null;
        showOrder();
        list.querySelectorAll('input')[column].focus();
      });
      item.append(box, document.createTextNode(text('orderColumn', label, headers[column] || '')));
      list.appendChild(item);
    });

    const chosen = Array.from(order.columns).sort((a, b) => a - b);
    const after = chosen.length ? chosen[chosen.length - 1] : -1;
    const withEnglish = (cells, english) => (result && after >= 0 ? [...cells.slice(0, after + 1), ...Array(Math.max(0, after + 1 - cells.length)).fill(''), english, ...cells.slice(after + 1)] : cells);
    const kinds = (count) =>
      Array.from({ length: count }, (_, i) => {
        if (result && i === after + 1) return 'added';
        const original = result && i > after ? i - 1 : i;
        return order.columns.has(original) ? 'address' : '';
      });
    const row = (cells, tag) => {
      const tr = document.createElement('tr');
      kinds(cells.length).forEach((kind, i) => {
        const cell = document.createElement(tag);
        if (tag === 'th') cell.scope = 'col';
        if (kind) cell.className = kind;
        cell.textContent = cells[i];
        tr.appendChild(cell);
      });
      return tr;
    };
    const width = info.columns.length;
    const pad = (cells) => [...cells, ...Array(Math.max(0, width - cells.length)).fill('')];
    const head = $('order-preview').tHead;
    const body = $('order-preview').tBodies[0];
    head.textContent = '';
    body.textContent = '';
    head.appendChild(row(withEnglish(pad(info.columns.slice()), 'EN'), 'th'));
    info.preview.forEach((cells, i) => {
      const english = result ? result.english[i] : '';
      const tr = body.appendChild(row(withEnglish(pad(cells), english), 'td'));
      if (i === 0 && order.header) tr.className = 'headers';
    });
    $('order-preview-caption').textContent = text('orderPreview', info.preview.length, info.rows);
  }

  const orderChoice = (o) => JSON.stringify([Array.from(o.columns).sort((a, b) => a - b), o.header]);

  $('order-header').addEventListener('change', () => {
    if (!order) return;
    order.header = $('order-header').checked;
    order.result = null;
    showOrder();
  });

  function showProgress(done, total) {
    const bar = $('batch-progress');
    bar.max = Math.max(total, 1);
    bar.value = done;
    $('batch-status').textContent = text('batchProgress', done, total);
  }

  function startBatch() {
    if (!ready) return;
    if (order && !order.columns.size) {
      showError(text('orderNoColumn'));
      return;
    }
    const id = nextId++;
    currentBatch = { id, started: performance.now() };
    $('batch-convert').disabled = true;
    $('batch-cancel').hidden = false;
    // The results shown stay until new ones replace them.
    $('batch-download').disabled = true;
    $('batch-copy').disabled = true;
    currentBatch.fileName = batchFile ? batchFile.name : '';
    if (order) {
      currentBatch.order = order;
      currentBatch.choice = orderChoice(order);
      worker.postMessage({ type: 'convert-table', id, columns: Array.from(order.columns), header: order.header });
      return;
    }
    worker.postMessage({ type: 'batch', id, text: batchFile ? batchFile.text : $('batch-input').value });
  }

  function endBatch() {
    currentBatch = null;
    $('batch-convert').disabled = false;
    $('batch-cancel').hidden = true;
    $('batch-download').disabled = batchResult === '';
    $('batch-copy').disabled = batchResult === '';
  }

  function finishBatch(message) {
    const seconds = ((performance.now() - currentBatch.started) / 1000).toFixed(2);
    const fileName = currentBatch.fileName;
    endBatch();
    if (!message.ok) {
      $('batch-status').textContent = text('batchFailed');
      showError(message.message);
      return;
    }
    batchResult = message.text;
    batchResultName = fileName;
    batchDownload = null;
    let shown = batchResult;
    $('batch-more').hidden = true;
    if (message.lines > SHOWN_LINES) {
      let cut = -1;
      for (let i = 0; i < SHOWN_LINES; i++) cut = batchResult.indexOf('\n', cut + 1);
      shown = batchResult.slice(0, cut + 1);
      $('batch-more').textContent = text('batchMore', SHOWN_LINES, message.lines);
      $('batch-more').hidden = false;
    }
    $('batch-output').value = shown;
    $('batch-download').disabled = false;
    $('batch-copy').disabled = false;
    $('batch-status').textContent = text('batchDone', message.lines, seconds);
    window.addr2enBatchSeconds = Number(seconds);
  }

  // The order file converted: the same kind of file to download, and its
  // English column on the page.
  function finishOrder(message) {
    const seconds = ((performance.now() - currentBatch.started) / 1000).toFixed(2);
    const converted = currentBatch.order;
    const convertedChoice = currentBatch.choice;
    if (!message.ok) {
      endBatch();
      $('batch-status').textContent = text('batchFailed');
      showError(message.message);
      return;
    }
    batchResult = message.text;
    batchDownload = { file: message.file, name: message.name };
    endBatch();
    // The new column is shown unless the choice changed meanwhile.
    if (order === converted && orderChoice(order) === convertedChoice) {
      order.result = { english: message.preview };
      showOrder();
    }
    $('batch-status').textContent = text('orderDone', message.rows, seconds, message.name);
    window.addr2enBatchSeconds = Number(seconds);
  }

  $('batch-convert').addEventListener('click', startBatch);
  $('batch-cancel').addEventListener('click', () => {
    if (currentBatch) worker.postMessage({ type: 'cancel', id: currentBatch.id });
  });
  $('batch-download').addEventListener('click', () => {
    const name = batchDownload ? batchDownload.name : batchResultName ? batchResultName.replace(/\.[^.]*$/, '') + '-en.txt' : 'addresses-en.txt';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(batchDownload ? batchDownload.file : new Blob([batchResult], { type: 'text/plain;charset=utf-8' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
  $('batch-copy').addEventListener('click', () => copyText(batchResult, $('batch-status'), $('batch-output')));

  // The user's own tables.
  const ownTables = new Set();
  function showTablesStatus() {
    $('tables-status').textContent = ownTables.size
      ? text('tablesOwn', Array.from(ownTables).sort().join(', '))
      : text('tablesShipped');
  }
  for (const [inputId, name] of [['key-file', 'key.txt'], ['py-file', 'py.txt']]) {
    $(inputId).addEventListener('change', async () => {
      const file = $(inputId).files[0];
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      ownTables.add(name);
      worker.postMessage({ type: 'table', name, bytes }, [bytes.buffer]);
    });
  }
  $('tables-reset').addEventListener('click', () => {
    ownTables.clear();
    $('key-file').value = '';
    $('py-file').value = '';
    worker.postMessage({ type: 'shipped-tables' });
  });

  $('language').addEventListener('click', () => {
    language = language === 'zh' ? 'en' : 'zh';
    applyLanguage();
  });

  applyLanguage();
})();
