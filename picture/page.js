// The picture's script, run inside the page that picture/picture.cpp writes
// (built into the program by picture/embed.cmake). It never writes markup:
// every text of the list reaches the page through textContent or an
// attribute's value.
(function () {
  'use strict';
  var d = JSON.parse(document.getElementById('data').textContent);
  var NS = 'http://www.w3.org/2000/svg';
  var LOTS = 20000;   // above this, pins and wires are drawn as paths, one per colour
  var LABELS = 3000;  // above this, labels wait for a closer view
  var HUES = 24;

  // ---- the data's columns, decoded
  var n = d.px.length, S = d.sheets.length, W = d.wt.length;
  var sheetOf = new Int32Array(n), net = new Int32Array(n);
  var i, k, w, s = 0, nn = -1;
  for (k = 0; k < n; k++) {
    s += d.ps[k]; sheetOf[k] = s;
    if (d.pn.charCodeAt(k) === 49) nn++;
    net[k] = nn;
  }
  var wFrom = new Int32Array(W), wTo = new Int32Array(W), wNum = new Array(W);
  var prev = 0, num = '';
  for (w = 0; w < W; w++) {
    wTo[w] = prev + d.wt[w]; wFrom[w] = wTo[w] - 1; prev = wTo[w];
    if (d.ww[w] !== 0) num = d.ww[w];
    wNum[w] = num;
  }
  // Each label column's text id per place, from its digits of fixed width.
  var DIGITS = '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_';
  var digitValue = new Int32Array(128);
  for (i = 0; i < DIGITS.length; i++) digitValue[DIGITS.charCodeAt(i)] = i;
  // The label texts as the list has them, in Shift-JIS: a byte that is no
  // character shows as U+FFFD.
  var sjis = new TextDecoder('shift_jis');
  var labelTexts = d.labels.map(function (column) {
    var raw = atob(column.sjis), bytes = new Uint8Array(raw.length);
    for (var b = 0; b < raw.length; b++) bytes[b] = raw.charCodeAt(b);
    return sjis.decode(bytes).split('\n');
  });
  var labelIds = d.labels.map(function (column) {
    var ids = new Int32Array(n), width = column.width, text = column.ids;
    for (var p = 0, at = 0; p < n; p++) {
      var v = 0;
      for (var q = 0; q < width; q++) v = v * 64 + digitValue[text.charCodeAt(at++)];
      ids[p] = v;
    }
    return ids;
  });
  var unplaced = new Uint8Array(n);
  for (i = 0; i < d.unplaced.length; i++) unplaced[d.unplaced[i]] = 1;

  // Per sheet: its places, its wires and its stubs (wires to other sheets).
  function groups(total, keyOf) {
    var start = new Int32Array(S + 1), list = new Int32Array(total), j;
    for (j = 0; j < total; j++) { var g = keyOf(j); if (g >= 0) start[g + 1]++; }
    for (j = 0; j < S; j++) start[j + 1] += start[j];
    var at = start.slice(0, S);
    for (j = 0; j < total; j++) { var h = keyOf(j); if (h >= 0) list[at[h]++] = j; }
    return { start: start, list: list };
  }
  var pinsBy = groups(n, function (j) { return sheetOf[j]; });
  var wiresBy = groups(W, function (j) {
    return sheetOf[wFrom[j]] === sheetOf[wTo[j]] ? sheetOf[wFrom[j]] : -1;
  });
  var stubs = [];
  for (i = 0; i < S; i++) stubs.push([]);
  for (w = 0; w < W; w++) {
    var a = sheetOf[wFrom[w]], b = sheetOf[wTo[w]];
    if (a !== b) { stubs[a].push(w); stubs[b].push(w); }
  }
  var findingsBy = [];
  for (i = 0; i < S; i++) findingsBy.push([]);
  d.findings.forEach(function (f, j) { findingsBy[f[0]].push(j); });

  // ---- texts
  var first = null, firstBig = null;
  if (d.numbered) {
    var f0 = Number(d.first);
    if (Number.isSafeInteger(f0) && Number.isSafeInteger(f0 + W)) first = f0; else firstBig = BigInt(d.first);
  }
  function rowLabel(wire) {
    if (!d.numbered) return String(wire + 1);
    var t = first !== null ? String(first + wire) : String(firstBig + BigInt(wire));
    if (d.width > 0 && t.length <= d.width) t = '0'.repeat(d.width - t.length) + t;
    return t;
  }
  function labelParts(place) {
    var parts = [];
    for (var c = 0; c < labelIds.length; c++) {
      var t = labelTexts[c][labelIds[c][place]];
      if (t) parts.push(t);
    }
    return parts;
  }
  function labelOf(place) { return labelParts(place).join(' '); }
  function hue(netIndex) { return Math.floor((netIndex * 0.618034 % 1) * HUES); }
  function colour(h) { return 'hsl(' + Math.round(h * 360 / HUES) + ',75%,36%)'; }

  function el(name, attrs, parent) {
    var e = document.createElementNS(NS, name);
    for (var key in attrs) e.setAttribute(key, attrs[key]);
    if (parent) parent.appendChild(e);
    return e;
  }
  function html(name, text, parent) {
    var e = document.createElement(name);
    if (text !== undefined) e.textContent = text;
    if (parent) parent.appendChild(e);
    return e;
  }

  // ---- the viewer
  var viewer = document.getElementById('viewer');
  viewer.hidden = false;
  var toolbar = html('div', undefined, viewer); toolbar.id = 'toolbar';
  var prevButton = html('button', '◀', toolbar); prevButton.title = '前のシート (PageUp)';
  var title = html('span', '', toolbar); title.id = 'sheet-title';
  var nextButton = html('button', '▶', toolbar); nextButton.title = '次のシート (PageDown)';
  var fitButton = html('button', '全体', toolbar); fitButton.title = '全体を表示 (0)';
  var searchLabel = html('label', '検索 ', toolbar);
  var search = html('input', undefined, searchLabel);
  search.id = 'search'; search.type = 'search';
  search.placeholder = '線番・ラベル・行番号';
  var hits = html('span', '', toolbar); hits.id = 'hits';
  var stage = html('div', undefined, viewer); stage.id = 'stage';
  var svg = el('svg', { id: 'drawing' }, stage);
  var world = el('g', { id: 'world' }, svg);
  var legend = html('div', undefined, viewer); legend.id = 'legend';
  var sheetFindings = html('div', undefined, viewer); sheetFindings.id = 'sheet-findings';

  function legendItem(draw, text) {
    var span = html('span', undefined, legend);
    var icon = el('svg', { width: 28, height: 14, viewBox: '0 0 28 14' }, span);
    draw(icon);
    span.appendChild(document.createTextNode(' ' + text));
  }
  legendItem(function (g) { el('circle', { cx: 14, cy: 7, r: 4, class: 'pin', 'stroke-width': 1.5 }, g); }, 'ピン（ラベル）');
  legendItem(function (g) { el('line', { x1: 2, y1: 7, x2: 26, y2: 7, stroke: colour(3), 'stroke-width': 2 }, g); }, '配線（行番号 線番、色はネットごと）');
  legendItem(function (g) { el('line', { x1: 2, y1: 7, x2: 26, y2: 7, stroke: '#b35c00', 'stroke-width': 2, 'stroke-dasharray': '4 2' }, g); }, '他のシートへの配線');
  legendItem(function (g) { el('circle', { cx: 14, cy: 7, r: 5, class: 'finding-mark', 'stroke-width': 2 }, g); }, '確認');
  legendItem(function (g) { el('circle', { cx: 14, cy: 7, r: 5, class: 'hl-pin', 'stroke-width': 3 }, g); }, '検索・選択');

  var current = -1, box = null, view = null, unit = 1;
  var highlight = { pins: [], wires: [] };
  var layers = {};

  function boundsOf(sheet) {
    var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
    for (var j = pinsBy.start[sheet]; j < pinsBy.start[sheet + 1]; j++) {
      var p = pinsBy.list[j], x = d.px[p], y = -d.py[p];
      if (x < minX) minX = x; if (x > maxX) maxX = x;
      if (y < minY) minY = y; if (y > maxY) maxY = y;
    }
    if (minX === Infinity) { minX = minY = 0; maxX = maxY = 1; }
    var size = Math.max(maxX - minX, maxY - minY, 1e-9);
    var pad = size * 0.08 || 1;
    return { x: minX - pad, y: minY - pad, w: maxX - minX + 2 * pad, h: maxY - minY + 2 * pad, size: size };
  }
  function setView(v) {
    view = v;
    svg.setAttribute('viewBox', v.x + ' ' + v.y + ' ' + v.w + ' ' + v.h);
  }
  function visibleCount() {
    var count = 0;
    for (var j = pinsBy.start[current]; j < pinsBy.start[current + 1]; j++) {
      var p = pinsBy.list[j], x = d.px[p], y = -d.py[p];
      if (x >= view.x && x <= view.x + view.w && y >= view.y && y <= view.y + view.h) count++;
    }
    return count;
  }

  function drawPins(sheet, g) {
    var count = pinsBy.start[sheet + 1] - pinsBy.start[sheet];
    var r = unit * 0.6, j, p;
    if (count <= LOTS) {
      for (j = pinsBy.start[sheet]; j < pinsBy.start[sheet + 1]; j++) {
        p = pinsBy.list[j];
        var c = el('circle', { cx: d.px[p], cy: -d.py[p], r: r, class: 'pin', 'data-pin': p, 'stroke-width': unit * 0.25 }, g);
        el('title', {}, c).textContent = labelOf(p) + (unplaced[p] ? '（位置なし）' : '');
      }
    } else {
      var parts = [];
      for (j = pinsBy.start[sheet]; j < pinsBy.start[sheet + 1]; j++) {
        p = pinsBy.list[j];
        parts.push('M' + d.px[p] + ' ' + (-d.py[p]) + 'h0');
      }
      el('path', { d: parts.join(''), class: 'pins-path', 'stroke-width': r * 2, 'data-pins': count }, g);
    }
  }
  function drawWires(sheet, g) {
    var count = wiresBy.start[sheet + 1] - wiresBy.start[sheet], j, wire;
    if (count <= LOTS) {
      for (j = wiresBy.start[sheet]; j < wiresBy.start[sheet + 1]; j++) {
        wire = wiresBy.list[j];
        var f = wFrom[wire], t = wTo[wire];
        var line = el('line', { x1: d.px[f], y1: -d.py[f], x2: d.px[t], y2: -d.py[t], class: 'wire', 'data-wire': wire,
          stroke: colour(hue(net[f])), 'stroke-width': unit * 0.3 }, g);
        el('title', {}, line).textContent = rowLabel(wire) + ' ' + wNum[wire];
      }
    } else {
      var byHue = [];
      for (j = 0; j < HUES; j++) byHue.push([]);
      for (j = wiresBy.start[sheet]; j < wiresBy.start[sheet + 1]; j++) {
        wire = wiresBy.list[j];
        byHue[hue(net[wFrom[wire]])].push('M' + d.px[wFrom[wire]] + ' ' + (-d.py[wFrom[wire]]) + 'L' + d.px[wTo[wire]] + ' ' + (-d.py[wTo[wire]]));
      }
      byHue.forEach(function (parts, h) {
        if (parts.length) el('path', { d: parts.join(''), class: 'wire', stroke: colour(h), 'stroke-width': unit * 0.3, 'data-wires': parts.length }, g);
      });
    }
  }
  function drawStubs(sheet, g) {
    stubs[sheet].forEach(function (wire) {
      var here = sheetOf[wFrom[wire]] === sheet ? wFrom[wire] : wTo[wire];
      var there = here === wFrom[wire] ? wTo[wire] : wFrom[wire];
      var x = d.px[here], y = -d.py[here], len = unit * 6;
      var stub = el('g', { class: 'stub', 'data-wire': wire, 'data-to-sheet': sheetOf[there], 'data-to-pin': there }, g);
      // Below the pin's label, which stands above it.
      el('line', { x1: x, y1: y, x2: x + len, y2: y + len * 0.5, 'stroke-width': unit * 0.3 }, stub);
      var text = el('text', { x: x + len * 1.05, y: y + len * 0.5 + unit * 0.5, 'font-size': unit * 1.5 }, stub);
      text.textContent = '→ シート ' + d.sheets[sheetOf[there]] + '（' + rowLabel(wire) + ' ' + wNum[wire] + '）';
      stub.addEventListener('click', function (event) {
        event.stopPropagation();
        show(sheetOf[there], { pins: [there], wires: [wire] }, true);
      });
    });
  }
  function drawFindings(sheet, g) {
    findingsBy[sheet].forEach(function (j) {
      var f = d.findings[j], place = f[1];
      // A finding without a pin stands where its row does, if it has a place.
      if (place < 0 && f.length < 5) return;
      var x = place < 0 ? f[3] : d.px[place], y = place < 0 ? f[4] : d.py[place];
      var mark = el('circle', { cx: x, cy: -y, r: unit * 1.4, class: 'finding-mark', 'stroke-width': unit * 0.35, 'data-finding': j }, g);
      el('title', {}, mark).textContent = d.findings[j][2];
    });
  }
  function drawLabels() {
    var g = layers.labels;
    while (g.firstChild) g.removeChild(g.firstChild);
    if (visibleCount() > LABELS) { g.setAttribute('data-hidden', '1'); return; }
    g.removeAttribute('data-hidden');
    var size = unit * 1.6, j, p;
    for (j = pinsBy.start[current]; j < pinsBy.start[current + 1]; j++) {
      p = pinsBy.list[j];
      var x = d.px[p], y = -d.py[p];
      if (x < view.x || x > view.x + view.w || y < view.y || y > view.y + view.h) continue;
      var t = el('text', { x: x + unit, y: y - unit * 0.8, class: 'pin-label', 'font-size': size, 'data-pin': p }, g);
      t.textContent = labelOf(p);
    }
    for (j = wiresBy.start[current]; j < wiresBy.start[current + 1]; j++) {
      var wire = wiresBy.list[j], f = wFrom[wire], to = wTo[wire];
      var mx = (d.px[f] + d.px[to]) / 2, my = -(d.py[f] + d.py[to]) / 2;
      if (mx < view.x || mx > view.x + view.w || my < view.y || my > view.y + view.h) continue;
      // Below the wire: the pins' labels stand above them.
      var lt = el('text', { x: mx, y: my + unit * 1.5, class: 'wire-label', 'font-size': size * 0.8, 'text-anchor': 'middle', 'data-wire': wire }, g);
      lt.textContent = rowLabel(wire) + ' ' + wNum[wire];
    }
  }
  function drawHighlight() {
    var g = layers.highlight;
    while (g.firstChild) g.removeChild(g.firstChild);
    highlight.wires.forEach(function (wire) {
      var f = wFrom[wire], t = wTo[wire];
      if (sheetOf[f] !== current && sheetOf[t] !== current) return;
      if (sheetOf[f] === sheetOf[t]) {
        el('line', { x1: d.px[f], y1: -d.py[f], x2: d.px[t], y2: -d.py[t], class: 'hl-wire', 'stroke-width': unit * 1.2, 'data-wire': wire }, g);
      }
    });
    highlight.pins.forEach(function (p) {
      if (sheetOf[p] !== current) return;
      el('circle', { cx: d.px[p], cy: -d.py[p], r: unit * 2, class: 'hl-pin', 'stroke-width': unit * 0.5, 'data-pin': p }, g);
    });
  }

  function listFindings(sheet) {
    while (sheetFindings.firstChild) sheetFindings.removeChild(sheetFindings.firstChild);
    if (!findingsBy[sheet].length) return;
    html('h3', 'このシートの確認', sheetFindings);
    var ul = html('ul', undefined, sheetFindings);
    findingsBy[sheet].forEach(function (j) {
      var li = html('li', d.findings[j][2], ul);
      li.setAttribute('data-finding', j);
      var place = d.findings[j][1];
      if (place >= 0) li.addEventListener('click', function () { show(sheet, { pins: [place], wires: [] }, true); });
    });
  }

  function show(sheet, marks, centre) {
    if (sheet < 0 || sheet >= S) return;
    highlight = marks || { pins: [], wires: [] };
    if (sheet !== current) {
      current = sheet;
      box = boundsOf(sheet);
      // Pins, labels and strokes in proportion to how close the pins stand.
      var count = pinsBy.start[sheet + 1] - pinsBy.start[sheet];
      unit = box.size / Math.max(60, Math.sqrt(count) * 8) || 1;
      // Room for the stubs' texts at the right.
      if (stubs[sheet].length) box.w += unit * 40;
      while (world.firstChild) world.removeChild(world.firstChild);
      ['wires', 'stubs', 'pins', 'findings', 'labels', 'highlight'].forEach(function (name) {
        layers[name] = el('g', { id: 'layer-' + name }, world);
      });
      setView({ x: box.x, y: box.y, w: box.w, h: box.h });
      drawWires(sheet, layers.wires);
      drawStubs(sheet, layers.stubs);
      drawPins(sheet, layers.pins);
      drawFindings(sheet, layers.findings);
      title.textContent = 'シート ' + d.sheets[sheet] + '（' + (sheet + 1) + '/' + S + '）';
      var rows = document.querySelectorAll('#sheets tr[data-sheet]');
      for (var j = 0; j < rows.length; j++) rows[j].classList.toggle('current', Number(rows[j].getAttribute('data-sheet')) === sheet);
      listFindings(sheet);
      if (location.hash !== '#sheet-' + sheet) history.replaceState(null, '', '#sheet-' + sheet);
    }
    if (centre && highlight.pins.length) {
      var p = highlight.pins[0], size = Math.min(view.w, view.h, box.size / 3 + unit * 20);
      var ratio = view.h / view.w;
      setView({ x: d.px[p] - size / 2, y: -d.py[p] - size * ratio / 2, w: size, h: size * ratio });
    }
    drawLabels();
    drawHighlight();
    document.body.setAttribute('data-drawn', String(sheet));
  }

  // ---- zoom and pan
  function zoom(factor, cx, cy) {
    var nx = cx - (cx - view.x) * factor, ny = cy - (cy - view.y) * factor;
    setView({ x: nx, y: ny, w: view.w * factor, h: view.h * factor });
    relabel();
  }
  var relabelTimer = 0;
  function relabel() {
    clearTimeout(relabelTimer);
    relabelTimer = setTimeout(function () { drawLabels(); }, 120);
  }
  function pointAt(event) {
    var rect = svg.getBoundingClientRect();
    var m = svg.getScreenCTM();
    if (!m) return { x: view.x + view.w / 2, y: view.y + view.h / 2 };
    var pt = svg.createSVGPoint();
    pt.x = event.clientX; pt.y = event.clientY;
    var p = pt.matrixTransform(m.inverse());
    return { x: p.x, y: p.y, rect: rect };
  }
  svg.addEventListener('wheel', function (event) {
    event.preventDefault();
    var p = pointAt(event);
    zoom(event.deltaY > 0 ? 1.25 : 0.8, p.x, p.y);
  }, { passive: false });
  var drag = null;
  svg.addEventListener('pointerdown', function (event) {
    drag = { x: event.clientX, y: event.clientY, view: view };
    stage.classList.add('panning');
  });
  window.addEventListener('pointermove', function (event) {
    if (!drag) return;
    var m = svg.getScreenCTM();
    var scale = m ? m.a : 1;
    setView({ x: drag.view.x - (event.clientX - drag.x) / scale, y: drag.view.y - (event.clientY - drag.y) / scale, w: drag.view.w, h: drag.view.h });
  });
  window.addEventListener('pointerup', function () {
    if (drag) { drag = null; stage.classList.remove('panning'); relabel(); }
  });

  // ---- sheets chosen from the list, the buttons or the keys
  prevButton.addEventListener('click', function () { show(current - 1); });
  nextButton.addEventListener('click', function () { show(current + 1); });
  fitButton.addEventListener('click', function () { setView({ x: box.x, y: box.y, w: box.w, h: box.h }); drawLabels(); });
  document.addEventListener('keydown', function (event) {
    if (event.target === search) return;
    var c = { x: view.x + view.w / 2, y: view.y + view.h / 2 };
    switch (event.key) {
      case 'PageDown': case 'ArrowRight': case 'n': show(current + 1); break;
      case 'PageUp': case 'ArrowLeft': case 'p': show(current - 1); break;
      case '+': case '=': zoom(0.8, c.x, c.y); break;
      case '-': zoom(1.25, c.x, c.y); break;
      case '0': fitButton.click(); break;
      case '/': search.focus(); break;
      default: return;
    }
    event.preventDefault();
  });
  function fromHash() {
    var m = /^#sheet-(\d+)$/.exec(location.hash);
    return m ? Number(m[1]) : -1;
  }
  window.addEventListener('hashchange', function () { var h = fromHash(); if (h >= 0 && h !== current) show(h); });
  var links = document.querySelectorAll('#sheets a');
  for (i = 0; i < links.length; i++) {
    links[i].addEventListener('click', function (event) {
      event.preventDefault();
      show(Number(this.parentNode.parentNode.getAttribute('data-sheet')));
    });
  }
  var listed = document.querySelectorAll('#findings li[data-finding]');
  for (i = 0; i < listed.length; i++) {
    listed[i].addEventListener('click', function () {
      var f = d.findings[Number(this.getAttribute('data-finding'))];
      show(f[0], { pins: f[1] >= 0 ? [f[1]] : [], wires: [] }, true);
    });
  }

  // ---- search: a row number, a wire number or a label
  var found = null;
  function find(q) {
    var bySheet = new Map(), j;
    function add(sheet, kind, item) {
      if (!bySheet.has(sheet)) bySheet.set(sheet, { pins: [], wires: [] });
      bySheet.get(sheet)[kind].push(item);
    }
    function addWire(wire) {
      add(sheetOf[wFrom[wire]], 'wires', wire);
      if (sheetOf[wTo[wire]] !== sheetOf[wFrom[wire]]) add(sheetOf[wTo[wire]], 'wires', wire);
      add(sheetOf[wFrom[wire]], 'pins', wFrom[wire]);
      add(sheetOf[wTo[wire]], 'pins', wTo[wire]);
    }
    if (/^-?\d+$/.test(q)) {
      var row;
      if (!d.numbered) row = Number(q) - 1;
      else if (first !== null) row = Number(q) - first;
      else row = Number(BigInt(q) - firstBig);
      if (row >= 0 && row < W && rowLabel(row) === q) addWire(row);
    }
    for (w = 0; w < W; w++) if (wNum[w] === q) addWire(w);
    // A label matches by one of its columns, or whole.
    var matches = labelTexts.map(function (texts) {
      return texts.map(function (t) { return t === q ? 1 : 0; });
    });
    var whole = q.indexOf(' ') >= 0;
    for (k = 0; k < n; k++) {
      var hit = false;
      for (var c = 0; c < labelIds.length && !hit; c++) hit = matches[c][labelIds[c][k]] === 1;
      if (!hit && whole) hit = labelOf(k) === q;
      if (hit) add(sheetOf[k], 'pins', k);
    }
    var sheets = Array.from(bySheet.keys()).sort(function (x, y) { return x - y; });
    var total = 0;
    bySheet.forEach(function (v) { total += v.pins.length; });
    return { q: q, sheets: sheets, bySheet: bySheet, total: total, at: -1 };
  }
  function searchNow(step) {
    var q = search.value.trim();
    if (!q) { found = null; hits.textContent = ''; show(current, { pins: [], wires: [] }); return; }
    if (!found || found.q !== q) found = find(q);
    if (!found.sheets.length) { hits.textContent = '見つかりません'; show(current, { pins: [], wires: [] }); return; }
    found.at = (found.at + step + found.sheets.length) % found.sheets.length;
    var sheet = found.sheets[found.at];
    hits.textContent = found.total + '件のピン・' + found.sheets.length + 'シート（' + (found.at + 1) + '/' + found.sheets.length + '、Enterで次へ）';
    show(sheet, found.bySheet.get(sheet), true);
  }
  var searchTimer = 0;
  search.addEventListener('input', function () {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(function () { found = null; searchNow(1); }, 250);
  });
  search.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') { clearTimeout(searchTimer); searchNow(event.shiftKey ? -1 : 1); event.preventDefault(); }
  });

  // What the page drew from, for tools that read it: each row's from-pin
  // and to-pin places, and a place's sheet.
  window.fromtoPicture = Object.freeze({
    wires: function () { var all = []; for (var x = 0; x < W; x++) all.push([wFrom[x], wTo[x]]); return all; },
    sheetOf: function (place) { return sheetOf[place]; }
  });

  var start = fromHash();
  if (S > 0) show(start >= 0 && start < S ? start : 0);
})();
