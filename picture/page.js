// The picture's script, run inside the page that picture/picture.cpp writes
// (built into the program by picture/embed.cmake). It never writes markup:
// every text of the list reaches the page through textContent or an
// attribute's value.
(function () {
  'use strict';
  var d = JSON.parse(document.getElementById('data').textContent);
  var NS = 'http://www.w3.org/2000/svg';
  var LOTS = 20000;  // above this, pins and wires are drawn as paths, one per colour
  var HUES = 24;

  // ---- the data's columns, decoded. Its keys, as picture/picture.cpp
  // writes them (AppendData): name, titles (the label columns'), sheets
  // (their names); labels, per label column {sjis: its texts in base 64,
  // LF between them; width: the digits of an id; ids: per place its text's
  // id in `width` digits of DIGITS}; per place ps (its sheet, as steps from
  // the place before's), px and py (its coordinates), pn ("1" where a net
  // begins); per wire wt (its to-pin's place, as steps from the wire
  // before's; the from-pin is the place before) and ww (its wire number, 0
  // for the wire before's); numbered, first (a text) and width, the row
  // numbers; findings, [sheet, place or -1, text, x, y]; unplaced, the
  // places without a number for a coordinate.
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
  // Outside the drawing, so that it keeps its size and is never covered.
  var tooltip = html('div', undefined, stage); tooltip.id = 'tooltip'; tooltip.hidden = true;
  var legend = html('div', undefined, viewer); legend.id = 'legend';
  var sheetFindings = html('div', undefined, viewer); sheetFindings.id = 'sheet-findings';

  function legendItem(draw, text) {
    var span = html('span', undefined, legend);
    var icon = el('svg', { width: 28, height: 14, viewBox: '0 0 28 14' }, span);
    draw(icon);
    span.appendChild(document.createTextNode(' ' + text));
  }
  legendItem(function (g) { el('circle', { cx: 14, cy: 7, r: 4, class: 'pin', 'stroke-width': 1.5 }, g); }, 'ピン（ラベル、指すと全部）');
  legendItem(function (g) { el('line', { x1: 2, y1: 7, x2: 26, y2: 7, stroke: colour(3), 'stroke-width': 2 }, g); }, '配線（行番号 線番、色はネットごと）');
  legendItem(function (g) { el('line', { x1: 2, y1: 7, x2: 26, y2: 7, stroke: '#b35c00', 'stroke-width': 2, 'stroke-dasharray': '4 2' }, g); }, '他のシートへの配線');
  legendItem(function (g) { el('circle', { cx: 14, cy: 7, r: 5, class: 'finding-mark', 'stroke-width': 2 }, g); }, '確認');
  legendItem(function (g) { el('circle', { cx: 14, cy: 7, r: 5, class: 'hl-pin', 'stroke-width': 3 }, g); }, '検索・選択');

  // The sheet shown: its fitted view, the view, and the unit that pins and
  // strokes are drawn in (texts keep their size on screen instead).
  var current = -1, box = null, view = null, unit = 1;
  var highlight = { pins: [], wires: [] };
  var layers = {};

  // Per place of the sheet shown: the first place at the same point (whose
  // label stands for all of them), the gap to the next pin of its row, and
  // whether its wires leave downwards.
  var lead = new Int32Array(n), rowGap = new Float64Array(n), down = new Int8Array(n);
  // The wire that ends at each place (from the place before), or -1.
  var wireTo = new Int32Array(n).fill(-1);
  for (w = 0; w < W; w++) wireTo[wTo[w]] = w;
  var findingsAt = new Map();
  d.findings.forEach(function (f, j) {
    if (f[1] < 0) return;
    if (!findingsAt.has(f[1])) findingsAt.set(f[1], []);
    findingsAt.get(f[1]).push(j);
  });

  function studySheet(sheet) {
    var begin = pinsBy.start[sheet], end = pinsBy.start[sheet + 1], j, p;
    var at = new Map(), leads = [];
    for (j = begin; j < end; j++) {
      p = pinsBy.list[j];
      var key = d.px[p] + ',' + d.py[p], q = at.get(key);
      if (q === undefined) { at.set(key, p); lead[p] = p; leads.push(p); } else lead[p] = q;
      rowGap[p] = Infinity;
      down[p] = 0;
    }
    // Rows: pins of one y, ordered by x.
    leads.sort(function (a, b) { return d.py[a] - d.py[b] || d.px[a] - d.px[b]; });
    for (j = 1; j < leads.length; j++) {
      var a = leads[j - 1], b = leads[j];
      if (d.py[a] !== d.py[b]) continue;
      var gap = d.px[b] - d.px[a];
      if (gap < rowGap[a]) rowGap[a] = gap;
      if (gap < rowGap[b]) rowGap[b] = gap;
    }
    var lean = new Map();
    function leans(place, other) {
      var l = lead[place];
      lean.set(l, (lean.get(l) || 0) + Math.sign(d.py[place] - d.py[other]));
    }
    for (j = wiresBy.start[sheet]; j < wiresBy.start[sheet + 1]; j++) {
      w = wiresBy.list[j];
      leans(wFrom[w], wTo[w]);
      leans(wTo[w], wFrom[w]);
    }
    lean.forEach(function (v, l) { down[l] = v > 0 ? 1 : 0; });
    // How far apart the pins of a row stand, mostly.
    var gaps = [];
    for (j = 0; j < leads.length; j++) if (rowGap[leads[j]] > 0 && rowGap[leads[j]] < Infinity) gaps.push(rowGap[leads[j]]);
    gaps.sort(function (x, y) { return x - y; });
    return gaps.length ? gaps[gaps.length >> 1] : Infinity;
  }

  // Stubs: one per wire to another sheet, those from one point fanned out.
  var stubShapes = [];
  function stubsOf(sheet) {
    var byPoint = new Map();
    stubs[sheet].forEach(function (wire) {
      var here = sheetOf[wFrom[wire]] === sheet ? wFrom[wire] : wTo[wire];
      var there = here === wFrom[wire] ? wTo[wire] : wFrom[wire];
      var key = d.px[here] + ',' + d.py[here];
      if (!byPoint.has(key)) byPoint.set(key, []);
      byPoint.get(key).push({ wire: wire, here: here, there: there });
    });
    var shapes = [];
    byPoint.forEach(function (list) {
      list.sort(function (a, b) { return sheetOf[a.there] - sheetOf[b.there] || a.wire - b.wire; });
      list.forEach(function (st, k) {
        st.k = k - (list.length - 1) / 2;
        // Down and to the right, away from a label above the pin; 30° apart.
        var angle = (25 + 30 * (k - (list.length - 1) / 2)) * Math.PI / 180, len = unit * 6;
        var x = d.px[st.here], y = -d.py[st.here];
        st.x1 = x; st.y1 = y; st.x2 = x + len * Math.cos(angle); st.y2 = y + len * Math.sin(angle);
        st.text = '→ シート ' + d.sheets[sheetOf[st.there]] + '（' + rowLabel(st.wire) + ' ' + wNum[st.wire] + '）';
        shapes.push(st);
      });
    });
    return shapes;
  }

  // The box of the sheet's pins, to which the rings and the stubs are added.
  function Bounds() { this.minX = this.minY = Infinity; this.maxX = this.maxY = -Infinity; }
  Bounds.prototype.add = function (x, y, r) {
    if (x - r < this.minX) this.minX = x - r; if (x + r > this.maxX) this.maxX = x + r;
    if (y - r < this.minY) this.minY = y - r; if (y + r > this.maxY) this.maxY = y + r;
  };
  Bounds.prototype.size = function () { return Math.max(this.maxX - this.minX, this.maxY - this.minY, 1e-9); };
  function pinBounds(sheet) {
    var b = new Bounds();
    for (var j = pinsBy.start[sheet]; j < pinsBy.start[sheet + 1]; j++) b.add(d.px[pinsBy.list[j]], -d.py[pinsBy.list[j]], 0);
    if (b.minX === Infinity) { b.add(0, 0, 0); b.add(1, 1, 0); }
    return b;
  }
  // The stage's size in pixels, and pixels per unit at the view.
  function stagePixels() {
    return { w: Math.max(1, svg.clientWidth || stage.clientWidth), h: Math.max(1, svg.clientHeight || stage.clientHeight) };
  }
  function scale() { var s = stagePixels(); return Math.min(s.w / view.w, s.h / view.h); }
  // The view widened to the stage's shape about its centre, so that what is
  // in view is what the stage shows.
  function setView(v) {
    var s = stagePixels(), wide = s.w / s.h;
    var cx = v.x + v.w / 2, cy = v.y + v.h / 2, vw = v.w, vh = v.h;
    if (vw / vh < wide) vw = vh * wide; else vh = vw / wide;
    view = { x: cx - vw / 2, y: cy - vh / 2, w: vw, h: vh };
    svg.setAttribute('viewBox', view.x + ' ' + view.y + ' ' + view.w + ' ' + view.h);
  }
  function inView(x, y) { return x >= view.x && x <= view.x + view.w && y >= view.y && y <= view.y + view.h; }

  function drawPins(sheet, g) {
    var count = pinsBy.start[sheet + 1] - pinsBy.start[sheet];
    var r = unit * 0.6, j, p;
    if (count <= LOTS) {
      for (j = pinsBy.start[sheet]; j < pinsBy.start[sheet + 1]; j++) {
        p = pinsBy.list[j];
        el('circle', { cx: d.px[p], cy: -d.py[p], r: r, class: 'pin', 'data-pin': p, 'stroke-width': unit * 0.25,
          'aria-label': labelOf(p) + (unplaced[p] ? '（位置なし）' : '') }, g);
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
  function goAlong(st) { show(sheetOf[st.there], { pins: [st.there], wires: [st.wire] }, true); }
  function drawStubs(g) {
    stubShapes.forEach(function (st) {
      var stub = el('g', { class: 'stub', 'data-wire': st.wire, 'data-to-sheet': sheetOf[st.there], 'data-to-pin': st.there }, g);
      el('line', { x1: st.x1, y1: st.y1, x2: st.x2, y2: st.y2, 'stroke-width': unit * 0.3 }, stub);
      el('title', {}, stub).textContent = st.text;
      stub.addEventListener('click', function (event) { event.stopPropagation(); goAlong(st); });
    });
  }
  function findingPoint(j) {
    var f = d.findings[j], place = f[1];
    // A finding without a pin stands where its row does, if it has a place.
    if (place < 0 && f.length < 5) return null;
    return place < 0 ? { x: f[3], y: -f[4] } : { x: d.px[place], y: -d.py[place] };
  }
  function drawFindings(sheet, g) {
    findingsBy[sheet].forEach(function (j) {
      var at = findingPoint(j);
      if (!at) return;
      var mark = el('circle', { cx: at.x, cy: at.y, r: unit * 1.4, class: 'finding-mark', 'stroke-width': unit * 0.35, 'data-finding': j }, g);
      el('title', {}, mark).textContent = d.findings[j][2];
    });
  }

  // ---- texts at one size on screen, placed where no other text is
  var FONT = 12, CELL = 4, GAP = 5, PAD = 1;
  var measure = document.createElement('canvas').getContext('2d');
  var widths = new Map(), ascent = FONT, descent = 0;
  function setFont() {
    measure.font = FONT + 'px ' + getComputedStyle(svg).fontFamily;
    var m = measure.measureText('Mgあ');
    ascent = Math.ceil(m.fontBoundingBoxAscent || FONT * 0.95);
    descent = Math.ceil(m.fontBoundingBoxDescent || FONT * 0.3);
    widths.clear();
  }
  function widthOf(text) {
    var wd = widths.get(text);
    if (wd === undefined) { wd = Math.ceil(measure.measureText(text).width) + 1; widths.set(text, wd); }
    return wd;
  }
  // What is taken on the stage, in cells of CELL pixels, rounded outwards.
  var taken = null, cols = 0, rows = 0;
  function free(x0, y0, x1, y1) {
    var c0 = Math.floor((x0 - PAD) / CELL), c1 = Math.floor((x1 + PAD) / CELL);
    var r0 = Math.floor((y0 - PAD) / CELL), r1 = Math.floor((y1 + PAD) / CELL);
    if (c0 < 0 || r0 < 0 || c1 >= cols || r1 >= rows) return false;
    for (var r = r0; r <= r1; r++) {
      for (var c = c0, at = r * cols + c0; c <= c1; c++, at++) if (taken[at]) return false;
    }
    return true;
  }
  function take(x0, y0, x1, y1, pad) {
    var c0 = Math.max(0, Math.floor((x0 - pad) / CELL)), c1 = Math.min(cols - 1, Math.floor((x1 + pad) / CELL));
    var r0 = Math.max(0, Math.floor((y0 - pad) / CELL)), r1 = Math.min(rows - 1, Math.floor((y1 + pad) / CELL));
    for (var r = r0; r <= r1; r++) taken.fill(1, r * cols + c0, r * cols + c1 + 1);
  }
  // Puts the text in the first free box of `boxes` ([x0, y0, turned] in
  // stage pixels, turned: read upwards); false when none is free.
  function place(g, text, wd, boxes, attrs) {
    var th = ascent + descent, k = scale();
    for (var b = 0; b < boxes.length; b++) {
      var x0 = boxes[b][0], y0 = boxes[b][1], turned = boxes[b][2];
      var x1 = x0 + (turned ? th : wd), y1 = y0 + (turned ? wd : th);
      if (!free(x0, y0, x1, y1)) continue;
      take(x0, y0, x1, y1, PAD);
      var ax = view.x + (turned ? x0 + ascent : x0) / k, ay = view.y + (turned ? y1 : y0 + ascent) / k;
      attrs.x = ax; attrs.y = ay; attrs['font-size'] = FONT / k;
      if (turned) attrs.transform = 'rotate(-90 ' + ax + ' ' + ay + ')';
      el('text', attrs, g).textContent = text;
      return true;
    }
    return false;
  }

  function drawLabels() {
    var g = layers.labels;
    g.textContent = '';
    var px = stagePixels(), k = scale(), th = ascent + descent;
    cols = Math.ceil(px.w / CELL); rows = Math.ceil(px.h / CELL);
    if (!taken || taken.length < cols * rows) taken = new Uint8Array(cols * rows); else taken.fill(0);
    var sx = function (x) { return (x - view.x) * k; }, sy = function (y) { return (y - view.y) * k; };
    var j, p, x, y, r = Math.max(1, unit * 0.6 * k), gap = r + GAP;
    // The pins themselves, which no text covers.
    var shown = [];
    for (j = pinsBy.start[current]; j < pinsBy.start[current + 1]; j++) {
      p = pinsBy.list[j];
      if (lead[p] !== p) continue;
      x = d.px[p]; y = -d.py[p];
      if (!inView(x, y)) continue;
      shown.push(p);
      take(sx(x) - r, sy(y) - r, sx(x) + r, sy(y) + r, 0);
    }
    // The stubs' labels first: there are few, and they lead to other sheets.
    stubShapes.forEach(function (st) {
      if (!inView(st.x2, st.y2)) return;
      var ex = sx(st.x2), ey = sy(st.y2), wd = widthOf(st.text);
      // Those of one point stacked in the order of their stubs, where the
      // stubs' ends stand closer than a line.
      var stacked = sy(st.y1) + st.k * (th + 2) - th / 2;
      place(g, st.text, wd, [[ex + 3, ey - th / 2], [ex + 3, stacked], [ex - 3 - wd, stacked], [ex - 3 - wd, ey - th / 2], [ex - wd / 2, ey + 3], [ex - wd / 2, ey - 3 - th],
        [ex - th / 2, ey + 3, true], [ex - th / 2, ey - 3 - wd, true]],
        { class: 'stub-label', 'data-wire': st.wire, 'data-to-sheet': sheetOf[st.there] });
    });
    // A pin's label beside it; turned where the pins stand closer in a row
    // than the label is wide, above the pin where its wires leave downwards.
    for (j = 0; j < shown.length; j++) {
      p = shown[j];
      x = sx(d.px[p]); y = sy(-d.py[p]);
      // Nothing to do where even a letter finds no room on any side.
      if (!free(x + gap, y - th / 2, x + gap + 4, y + th / 2) && !free(x - gap - 4, y - th / 2, x - gap, y + th / 2) &&
          !free(x - th / 2, y - gap - 4, x + th / 2, y - gap) && !free(x - th / 2, y + gap, x + th / 2, y + gap + 4)) continue;
      var text = labelOf(p);
      if (!text) continue;
      var wd = widthOf(text);
      var right = [x + gap, y - th / 2], left = [x - gap - wd, y - th / 2];
      var above = [x - wd / 2, y - gap - th], below = [x - wd / 2, y + gap];
      var upTurned = [x - th / 2, y - gap - wd, true], downTurned = [x - th / 2, y + gap, true];
      var turnedFirst = down[p] ? [upTurned, downTurned] : [downTurned, upTurned];
      var boxes = rowGap[p] * k < wd + 2 * gap ? turnedFirst.concat([right, left, above, below])
        : [right, left, above, below].concat(turnedFirst);
      place(g, text, wd, boxes, { class: 'pin-label', 'data-pin': p });
    }
    // A wire's label along the part of it in view, where that is longer than the label.
    for (j = wiresBy.start[current]; j < wiresBy.start[current + 1]; j++) {
      var wire = wiresBy.list[j], f = wFrom[wire], to = wTo[wire];
      var seen = clip(sx(d.px[f]), sy(-d.py[f]), sx(d.px[to]), sy(-d.py[to]), px.w, px.h);
      if (!seen) continue;
      var x1 = seen[0], y1 = seen[1], x2 = seen[2], y2 = seen[3];
      var length = Math.hypot(x2 - x1, y2 - y1);
      if (length < 40) continue;
      var label = rowLabel(wire) + (wNum[wire] ? ' ' + wNum[wire] : '');
      var lw = widthOf(label);
      if (length < lw + 2 * gap) continue;
      var upright = Math.abs(y2 - y1) > Math.abs(x2 - x1), spots = [];
      [0.5, 0.3, 0.7].forEach(function (t) {
        var cx = x1 + (x2 - x1) * t, cy = y1 + (y2 - y1) * t;
        if (upright) spots.push([cx + 2, cy - lw / 2, true], [cx - 2 - th, cy - lw / 2, true]);
        else spots.push([cx - lw / 2, cy - 2 - th], [cx - lw / 2, cy + 2]);
      });
      place(g, label, lw, spots, { class: 'wire-label', 'data-wire': wire });
    }
    // A light edge around the texts, so that they read over the wires.
    g.setAttribute('stroke-width', 3 / k);
  }
  // The part of the segment inside the stage of w by h pixels, or null.
  function clip(x1, y1, x2, y2, wd, ht) {
    var t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    var edges = [[-dx, x1], [dx, wd - x1], [-dy, y1], [dy, ht - y1]];
    for (var e = 0; e < 4; e++) {
      var pe = edges[e][0], qe = edges[e][1];
      if (pe === 0) { if (qe < 0) return null; continue; }
      var t = qe / pe;
      if (pe < 0) { if (t > t1) return null; if (t > t0) t0 = t; } else { if (t < t0) return null; if (t < t1) t1 = t; }
    }
    return [x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy];
  }
  function drawHighlight() {
    var g = layers.highlight;
    g.textContent = '';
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
  // What is in view decides what the texts show: after every zoom and pan.
  function redraw() {
    drawLabels();
    document.body.setAttribute('data-view', svg.getAttribute('viewBox'));
  }

  function listFindings(sheet) {
    sheetFindings.textContent = '';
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

  // The view that holds the marked pins of the sheet, or none.
  function framing(marks) {
    var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
    marks.pins.forEach(function (p) {
      if (sheetOf[p] !== current) return;
      var x = d.px[p], y = -d.py[p];
      if (x < minX) minX = x; if (x > maxX) maxX = x;
      if (y < minY) minY = y; if (y > maxY) maxY = y;
    });
    if (minX === Infinity) return null;
    // Close enough to read, with room around the hits.
    var least = Math.min(box.size, unit * 40), pad = unit * 6;
    var wd = Math.max(maxX - minX + 2 * pad, least), ht = Math.max(maxY - minY + 2 * pad, least);
    return { x: (minX + maxX - wd) / 2, y: (minY + maxY - ht) / 2, w: wd, h: ht };
  }

  function show(sheet, marks, centre) {
    if (sheet < 0 || sheet >= S) return;
    highlight = marks || { pins: [], wires: [] };
    if (sheet !== current) {
      current = sheet;
      var b = pinBounds(sheet), size = b.size();
      // Pins and strokes in proportion to how close the pins stand.
      var count = pinsBy.start[sheet + 1] - pinsBy.start[sheet];
      var spacing = studySheet(sheet);
      unit = Math.min(size / Math.max(60, Math.sqrt(count) * 8), spacing / 4) || 1;
      stubShapes = stubsOf(sheet);
      stubShapes.forEach(function (st) { b.add(st.x2, st.y2, unit); });
      findingsBy[sheet].forEach(function (j) { var at = findingPoint(j); if (at) b.add(at.x, at.y, unit * 1.8); });
      var pad = b.size() * 0.05;
      box = { x: b.minX - pad, y: b.minY - pad, w: b.maxX - b.minX + 2 * pad, h: b.maxY - b.minY + 2 * pad, size: size };
      world.textContent = '';
      ['wires', 'stubs', 'pins', 'findings', 'labels', 'highlight'].forEach(function (name) {
        layers[name] = el('g', { id: 'layer-' + name }, world);
      });
      setView(box);
      drawWires(sheet, layers.wires);
      drawStubs(layers.stubs);
      drawPins(sheet, layers.pins);
      drawFindings(sheet, layers.findings);
      grid = null;
      title.textContent = 'シート ' + d.sheets[sheet] + '（' + (sheet + 1) + '/' + S + '）';
      var rowsOfList = document.querySelectorAll('#sheets tr[data-sheet]');
      for (var j = 0; j < rowsOfList.length; j++) rowsOfList[j].classList.toggle('current', Number(rowsOfList[j].getAttribute('data-sheet')) === sheet);
      listFindings(sheet);
      if (location.hash !== '#sheet-' + sheet) history.replaceState(null, '', '#sheet-' + sheet);
    }
    if (centre) {
      var frame = framing(highlight);
      if (frame) setView(frame);
    }
    hideTooltip();
    redraw();
    drawHighlight();
    document.body.setAttribute('data-drawn', String(sheet));
  }

  // ---- pointing at a pin: its whole label, its wires and its findings
  var grid = null, gridSize = 1;
  function pinsNear(x, y, reach) {
    if (!grid) {
      grid = new Map(); gridSize = unit * 4;
      for (var j = pinsBy.start[current]; j < pinsBy.start[current + 1]; j++) {
        var p = pinsBy.list[j];
        if (lead[p] !== p) continue;
        var key = Math.floor(d.px[p] / gridSize) + ',' + Math.floor(-d.py[p] / gridSize);
        if (!grid.has(key)) grid.set(key, []);
        grid.get(key).push(p);
      }
    }
    var best = -1, bestDistance = reach;
    var c0 = Math.floor((x - reach) / gridSize), c1 = Math.floor((x + reach) / gridSize);
    var r0 = Math.floor((y - reach) / gridSize), r1 = Math.floor((y + reach) / gridSize);
    for (var c = c0; c <= c1; c++) {
      for (var r = r0; r <= r1; r++) {
        var list = grid.get(c + ',' + r);
        if (!list) continue;
        for (var q = 0; q < list.length; q++) {
          var dist = Math.hypot(d.px[list[q]] - x, -d.py[list[q]] - y);
          if (dist <= bestDistance) { bestDistance = dist; best = list[q]; }
        }
      }
    }
    return best;
  }
  function describe(leadPlace) {
    var lines = [], j, seen = new Set();
    for (j = pinsBy.start[current]; j < pinsBy.start[current + 1]; j++) {
      var p = pinsBy.list[j];
      if (lead[p] !== leadPlace) continue;
      var label = labelOf(p) || '（ラベルなし）';
      if (!seen.has(label)) { seen.add(label); lines.push({ text: label + (unplaced[p] ? '（位置なし）' : ''), kind: 'tip-pin' }); }
      [wireTo[p], p + 1 < n ? wireTo[p + 1] : -1].forEach(function (wire) {
        if (wire < 0) return;
        var other = wFrom[wire] === p ? wTo[wire] : wFrom[wire];
        var where = sheetOf[other] !== current ? '（シート ' + d.sheets[sheetOf[other]] + '）' : '';
        lines.push({ text: rowLabel(wire) + ' ' + wNum[wire] + ' → ' + (labelOf(other) || '?') + where, kind: 'tip-wire' });
      });
      (findingsAt.get(p) || []).forEach(function (f) { lines.push({ text: d.findings[f][2], kind: 'tip-finding' }); });
    }
    return lines;
  }
  function hideTooltip() { tooltip.hidden = true; tooltip.removeAttribute('data-pin'); }
  function pointTooltip(event) {
    var p = pointAt(event), k = scale();
    var near = pinsNear(p.x, p.y, Math.max(unit, 8 / k));
    if (near < 0) { hideTooltip(); return; }
    if (tooltip.getAttribute('data-pin') !== String(near)) {
      tooltip.textContent = '';
      describe(near).forEach(function (line) { html('div', line.text, tooltip).className = line.kind; });
      tooltip.setAttribute('data-pin', near);
    }
    tooltip.hidden = false;
    var rect = stage.getBoundingClientRect();
    var left = event.clientX - rect.left + 14, top = event.clientY - rect.top + 14;
    if (left + tooltip.offsetWidth > rect.width) left = Math.max(0, event.clientX - rect.left - 14 - tooltip.offsetWidth);
    if (top + tooltip.offsetHeight > rect.height) top = Math.max(0, event.clientY - rect.top - 14 - tooltip.offsetHeight);
    tooltip.style.left = left + 'px';
    tooltip.style.top = top + 'px';
  }

  // ---- zoom and pan
  function zoom(factor, cx, cy) {
    var nx = cx - (cx - view.x) * factor, ny = cy - (cy - view.y) * factor;
    setView({ x: nx, y: ny, w: view.w * factor, h: view.h * factor });
    redraw();
  }
  function pointAt(event) {
    var m = svg.getScreenCTM();
    if (!m) return { x: view.x + view.w / 2, y: view.y + view.h / 2 };
    var pt = svg.createSVGPoint();
    pt.x = event.clientX; pt.y = event.clientY;
    var p = pt.matrixTransform(m.inverse());
    return { x: p.x, y: p.y };
  }
  svg.addEventListener('wheel', function (event) {
    event.preventDefault();
    var p = pointAt(event);
    zoom(event.deltaY > 0 ? 1.25 : 0.8, p.x, p.y);
  }, { passive: false });
  var drag = null;
  svg.addEventListener('pointerdown', function (event) {
    drag = { x: event.clientX, y: event.clientY, view: view, moved: false };
    stage.classList.add('panning');
    hideTooltip();
  });
  window.addEventListener('pointermove', function (event) {
    if (!drag) {
      if (event.target === svg || svg.contains(event.target)) pointTooltip(event); else hideTooltip();
      return;
    }
    var k = scale();
    if (Math.abs(event.clientX - drag.x) + Math.abs(event.clientY - drag.y) > 2) drag.moved = true;
    setView({ x: drag.view.x - (event.clientX - drag.x) / k, y: drag.view.y - (event.clientY - drag.y) / k, w: drag.view.w, h: drag.view.h });
  });
  window.addEventListener('pointerup', function () {
    if (!drag) return;
    // Only a pan places the texts anew: a click must find its text still there.
    var moved = drag.moved;
    drag = null;
    stage.classList.remove('panning');
    if (moved) redraw();
  });
  stage.addEventListener('pointerleave', hideTooltip);
  svg.addEventListener('click', function (event) {
    var t = event.target;
    if (!t.classList || !t.classList.contains('stub-label')) return;
    var wire = Number(t.getAttribute('data-wire'));
    stubShapes.forEach(function (st) { if (st.wire === wire) goAlong(st); });
  });
  var resizeTimer = 0;
  window.addEventListener('resize', function () {
    clearTimeout(resizeTimer);
    resizeTimer = setTimeout(function () { if (view) { setView(view); redraw(); } }, 100);
  });

  // ---- sheets chosen from the list, the buttons or the keys
  prevButton.addEventListener('click', function () { show(current - 1); });
  nextButton.addEventListener('click', function () { show(current + 1); });
  fitButton.addEventListener('click', function () { setView(box); redraw(); });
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
  var sheetRows = document.querySelectorAll('#sheets tr[data-sheet]');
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
  // The sheet list says how many pins each sheet has among the hits.
  function listHits() {
    for (var j = 0; j < sheetRows.length; j++) {
      var cell = sheetRows[j].firstElementChild, mark = cell.querySelector('.sheet-hits');
      var v = found && found.bySheet.get(Number(sheetRows[j].getAttribute('data-sheet')));
      if (!v) { if (mark) mark.remove(); continue; }
      if (!mark) { mark = html('span', '', cell); mark.className = 'sheet-hits'; }
      mark.textContent = v.pins.length + '件';
      mark.title = '検索で見つかったピン';
    }
  }
  function searchNow(step) {
    var q = search.value.trim();
    if (!q) { found = null; hits.textContent = ''; listHits(); show(current, { pins: [], wires: [] }); return; }
    if (!found || found.q !== q) found = find(q);
    listHits();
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

  setFont();
  var start = fromHash();
  if (S > 0) show(start >= 0 && start < S ? start : 0);
})();
