// Opens pictures the real program wrote in Debian's Chromium and checks what
// they draw against the From-To list and the pin list they came from.
//
//   node picture_test.mjs FROMTO MAKE_PINLIST SOURCE_DIR WORK_DIR [SCREENSHOT]
//
// FROMTO is the program (its default profile beside it), MAKE_PINLIST the
// bench's list maker, SOURCE_DIR the source tree (examples/, bench/),
// WORK_DIR a fresh folder for the lists. SCREENSHOT, when given, is where the
// example's picture is shown as docs/picture.md shows it.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { drawingFacts, drawingPinList } from './drawing.mjs';

const [fromto, makePinlist, sourceDir, workDir, screenshot] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sjis = new TextDecoder('shift_jis');
let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures++;
    console.log('FAIL: ' + what);
  }
}

// The quoted values of a line of the pin list or the From-To list.
function cells(line) {
  const values = [];
  const re = /"([^"]*)"/g;
  let m;
  while ((m = re.exec(line)) !== null) values.push(m[1]);
  return values;
}
function lines(file) {
  return sjis.decode(fs.readFileSync(file)).split(/\r?\n/).filter((l) => l.length > 0);
}

// Converts a pin list in a folder of its own; returns the folder's files.
function convert(name, pinList, profile, file = 'pins.txt') {
  const folder = path.join(workDir, name);
  fs.mkdirSync(folder, { recursive: true });
  const list = path.join(folder, file);
  fs.writeFileSync(list, pinList);
  const args = [file, '-n'];
  if (profile) args.push('-p', profile);
  execFileSync(fromto, args, { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
  return { pins: pinList, list, picture: list + '.html' };
}

// What the pin list says each sheet holds, and what the From-To list says
// its rows are: the From-To list's cells by row, the pins by sheet.
function expectations(pinList, fromToList) {
  const rows = sjis.decode(pinList).split(/\r?\n/).filter((l) => l.length > 0);
  const titles = cells(rows[1]);
  const page = titles.indexOf('PAGE'), ident = titles.indexOf('IDENT');
  const pinsBySheet = new Map();
  for (const row of rows.slice(2)) {
    const v = cells(row);
    if (v.length <= page) continue;
    if (['NXFR', 'NXFRP', 'NXTO'].includes(v[ident])) continue;
    pinsBySheet.set(v[page], (pinsBySheet.get(v[page]) || 0) + 1);
  }
  const listed = lines(fromToList);
  const head = cells(listed[1]);
  return { pinsBySheet, head, wires: listed.slice(2).map(cells) };
}

async function open(browser, file) {
  const page = await browser.newPage();
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(m.text()); });
  page.on('pageerror', (e) => problems.push(String(e)));
  page.on('dialog', async (d) => { problems.push('dialog: ' + d.message()); await d.dismiss(); });
  page.on('request', (r) => { if (!r.url().startsWith('file:')) problems.push('request: ' + r.url()); });
  await page.setViewport({ width: 1400, height: 900 });
  await page.goto(pathToFileURL(file).href);
  await page.waitForSelector('body[data-drawn]');
  return { page, problems };
}

async function drawnSheet(page) {
  return Number(await page.$eval('body', (b) => b.getAttribute('data-drawn')));
}

async function showSheet(page, sheet) {
  await page.click(`#sheets tr[data-sheet="${sheet}"] a`);
  await page.waitForFunction((s) => document.body.getAttribute('data-drawn') === String(s), {}, sheet);
}

// What a drawn sheet holds: pins and their labels, wires and their titles, stubs.
async function sheetContents(page) {
  return page.evaluate(() => ({
    pins: Array.from(document.querySelectorAll('#layer-pins circle.pin'), (c) => ({
      place: Number(c.getAttribute('data-pin')), label: c.getAttribute('aria-label'),
    })),
    wires: Array.from(document.querySelectorAll('#layer-wires line.wire'), (l) => ({
      wire: Number(l.getAttribute('data-wire')), title: l.querySelector('title').textContent,
    })),
    stubs: Array.from(document.querySelectorAll('#layer-stubs g.stub'), (g) => ({
      wire: Number(g.getAttribute('data-wire')), toSheet: Number(g.getAttribute('data-to-sheet')),
      toPin: Number(g.getAttribute('data-to-pin')), text: g.textContent,
    })),
  }));
}

// Every sheet against the lists: its pins, and every wire row drawn once,
// between the row's from-pin and to-pin, with the row's number and wire number.
async function checkAgainstLists(name, page, expected) {
  const sheets = await page.$$eval('#sheets tr[data-sheet]', (rows) =>
    rows.map((r) => r.querySelector('a').textContent));
  check(sheets.length === expected.pinsBySheet.size, `${name}: ${sheets.length} sheets, expected ${expected.pinsBySheet.size}`);
  const col = (title) => expected.head.indexOf(title);
  const no = col('No'), wireCol = col('Wire');
  // The pins are labelled with the from-pin's columns, titled From...; the
  // to-pin's are titled To... alike.
  const titled = (prefix) => expected.head.map((t, i) => (t.startsWith(prefix) ? i : -1)).filter((i) => i >= 0);
  const fromCols = titled('From'), toCols = titled('To');
  const lineOf = new Map(), stubsOf = new Map();
  const labels = new Map();
  for (let s = 0; s < sheets.length; s++) {
    await showSheet(page, s);
    const drawn = await sheetContents(page);
    check(drawn.pins.length === (expected.pinsBySheet.get(sheets[s]) || 0),
      `${name}: sheet ${sheets[s]} draws ${drawn.pins.length} pins, the pin list has ${expected.pinsBySheet.get(sheets[s])}`);
    for (const p of drawn.pins) labels.set(p.place, p.label);
    for (const w of drawn.wires) {
      check(!lineOf.has(w.wire), `${name}: row ${w.wire + 1} drawn twice`);
      lineOf.set(w.wire, w.title);
    }
    for (const st of drawn.stubs) {
      if (!stubsOf.has(st.wire)) stubsOf.set(st.wire, []);
      stubsOf.get(st.wire).push({ sheet: s, ...st });
    }
  }
  check(lineOf.size + stubsOf.size === expected.wires.length,
    `${name}: ${lineOf.size} wires and ${stubsOf.size} across sheets drawn, the From-To list has ${expected.wires.length} rows`);
  // The page's own record of each wire's ends, to compare the labels.
  const ends = await page.evaluate(() => window.fromtoPicture.wires());
  expected.wires.forEach((row, w) => {
    const title = lineOf.has(w) ? lineOf.get(w) : null;
    const stub = stubsOf.get(w);
    check(title !== null || (stub && stub.length === 2), `${name}: row ${w + 1} is not drawn once`);
    const rowText = (no >= 0 ? row[no] : String(w + 1)) + ' ' + (wireCol >= 0 ? row[wireCol] : '');
    if (title !== null) check(title === rowText, `${name}: row ${w + 1} titled "${title}", the list says "${rowText}"`);
    if (stub) for (const st of stub) check(st.text.includes(rowText), `${name}: stub of row ${w + 1} says "${st.text}"`);
    if (fromCols.length) {
      const from = fromCols.map((c) => row[c]).filter(Boolean).join(' ');
      const to = toCols.map((c) => row[c]).filter(Boolean).join(' ');
      check(labels.get(ends[w][0]) === from, `${name}: row ${w + 1} starts at "${labels.get(ends[w][0])}", the list says "${from}"`);
      check(labels.get(ends[w][1]) === to, `${name}: row ${w + 1} ends at "${labels.get(ends[w][1])}", the list says "${to}"`);
    }
  });
  return { sheets, stubsOf };
}

async function checkSwitchingAndSearch(name, page, expected, result) {
  // Keys go to the next and the previous sheet.
  await showSheet(page, 0);
  if (result.sheets.length > 1) {
    await page.keyboard.press('PageDown');
    check(await drawnSheet(page) === 1, `${name}: PageDown did not go to the second sheet`);
    await page.keyboard.press('PageUp');
    check(await drawnSheet(page) === 0, `${name}: PageUp did not come back`);
  }
  // The wheel zooms in, a drag pans, 0 shows the whole sheet again.
  const viewBox = () => page.$eval('#drawing', (e) => e.getAttribute('viewBox').split(' ').map(Number));
  const whole = await viewBox();
  const stage = await page.$eval('#stage', (e) => { const r = e.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
  await page.mouse.move(stage.x, stage.y);
  await page.mouse.wheel({ deltaY: -100 });
  const zoomed = await viewBox();
  check(zoomed[2] < whole[2], `${name}: the wheel did not zoom in (${whole} to ${zoomed})`);
  await page.mouse.down();
  await page.mouse.move(stage.x + 100, stage.y + 50, { steps: 4 });
  await page.mouse.up();
  const panned = await viewBox();
  check(panned[0] < zoomed[0] && panned[1] < zoomed[1] && panned[2] === zoomed[2], `${name}: the drag did not pan (${zoomed} to ${panned})`);
  await page.keyboard.press('0');
  check(String(await viewBox()) === String(whole), `${name}: 0 did not show the whole sheet`);
  // A cross-sheet stub goes to its other sheet and marks the pin there.
  const firstStub = [...result.stubsOf.values()][0];
  if (firstStub) {
    const st = firstStub[0];
    await showSheet(page, st.sheet);
    await page.$eval(`#layer-stubs g.stub[data-wire="${st.wire}"] line`, (t) => t.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    await page.waitForFunction((s) => document.body.getAttribute('data-drawn') === String(s), { timeout: 2000 }, st.toSheet)
      .catch(() => check(false, `${name}: the stub of row ${st.wire + 1} did not go to sheet ${st.toSheet}`));
    const marked = await page.$$eval(`#layer-highlight circle.hl-pin[data-pin="${st.toPin}"]`, (c) => c.length);
    check(marked === 1, `${name}: the stub's pin is not marked on its sheet`);
  }
  // The search: a row number, a wire number, a label.
  const head = expected.head;
  const row = expected.wires[Math.floor(expected.wires.length / 2)];
  const w = expected.wires.indexOf(row);
  const queries = [];
  if (head.includes('No')) queries.push({ q: row[head.indexOf('No')], wires: [w] });
  if (head.includes('Wire') && row[head.indexOf('Wire')]) {
    const number = row[head.indexOf('Wire')];
    queries.push({ q: number, wires: expected.wires.map((r, i) => (r[head.indexOf('Wire')] === number ? i : -1)).filter((i) => i >= 0) });
  }
  for (const { q, wires } of queries) {
    await page.click('#search', { clickCount: 3 });
    await page.type('#search', q);
    await page.keyboard.press('Enter');
    const got = await page.evaluate(() => ({
      sheet: Number(document.body.getAttribute('data-drawn')),
      wires: Array.from(document.querySelectorAll('#layer-highlight [data-wire]'), (e) => Number(e.getAttribute('data-wire'))),
      pins: document.querySelectorAll('#layer-highlight circle.hl-pin').length,
      hits: document.getElementById('hits').textContent,
    }));
    const ends = await page.evaluate((ws) => ws.map((x) => window.fromtoPicture.wires()[x]), wires);
    check(got.pins > 0, `${name}: search "${q}" marks no pin (${got.hits})`);
    // Every wire it marks on the sheet is one of the rows asked for.
    check(got.wires.every((x) => wires.includes(x)), `${name}: search "${q}" marks other rows`);
    const sheetOf = await page.evaluate((es) => es.map((e) => [window.fromtoPicture.sheetOf(e[0]), window.fromtoPicture.sheetOf(e[1])]), ends);
    check(sheetOf.some((s) => s.includes(got.sheet)), `${name}: search "${q}" went to a sheet without its rows`);
  }
  await page.click('#search', { clickCount: 3 });
  await page.keyboard.press('Backspace');
}

const hostileSymbols = [
  '</script><script>window.__pwned=1</script>',
  '<img src=x onerror=window.__pwned=2>',
  "'&amp;&<!--",
];

// A pin list whose texts are markup, quotes, ampersands and broken Shift-JIS.
function hostilePinList() {
  const enc = (t) => Buffer.from(t, 'latin1');
  const row = (values) => Buffer.concat([...values.flatMap((v, i) => [enc(i ? '\t"' : '"'), Buffer.isBuffer(v) ? v : enc(v), enc('"')]), enc('\r\n')]);
  const title = ['SENBAN', 'PAGE', 'SUBNET', 'LOC_X', 'LOC_Y', 'SYMHANDLE', 'PINNO', 'IDENT', 'BRANCHNO', 'BRANCHINDEX', 'NX_REF_CODE', 'SYMBOL'];
  const rows = [
    ['W1', '1', 'N1', '10', '10', 'H1', '1', 'P', '', '', '', hostileSymbols[0]],
    ['W1', '1', 'N1', '50', '10', 'H2', '1', 'P', '', '', '', hostileSymbols[1]],
    ['W1', '<b>2</b>', 'N1', '20', '40', 'H3', '1', 'P', '', '', '', hostileSymbols[2]],
    ['<i>W</i>', '1', '<i>N2</i>', '10', '60', 'H4', '</script>', 'P', '', '', '', Buffer.from([0x4b, 0x85, 0x40, 0x4c])],
    ['<i>W</i>', '1', '<i>N2</i>', 'x<y', '90', 'H5', '2', 'P', '', '', '', 'K5'],
    ['', '<b>2</b>', '<i>N3</i>', '5', '5', 'X1', '1', 'NXFR', '', '', '<svg onload=window.__pwned=3>', ''],
  ];
  return Buffer.concat([enc('FROM-TO LIST\r\n'), row(title), ...rows.map(row)]);
}

async function checkHostile(browser) {
  const run = convert('hostile', hostilePinList());
  const { page, problems } = await open(browser, run.picture);
  const sheets = await page.$$eval('#sheets tr[data-sheet] a', (a) => a.map((x) => x.textContent));
  check(sheets.includes('<b>2</b>'), `hostile: the sheet named "<b>2</b>" is not listed as text: ${JSON.stringify(sheets)}`);
  const seen = [];
  for (let s = 0; s < sheets.length; s++) {
    await showSheet(page, s);
    seen.push(...await page.$$eval('#layer-pins circle.pin', (c) => c.map((x) => x.getAttribute('aria-label'))));
  }
  for (const symbol of hostileSymbols) check(seen.some((t) => t.includes(symbol)), `hostile: "${symbol}" is not shown as text`);
  check(seen.some((t) => t.includes('K\uFFFD')), 'hostile: the broken Shift-JIS bytes are not shown as U+FFFD');
  const findings = await page.$$eval('#findings li', (l) => l.map((x) => x.textContent));
  check(findings.some((t) => t.includes('<svg onload=window.__pwned=3>')), `hostile: the unpaired code's finding is not shown as text: ${findings}`);
  // The code has no pin: its ring stands where its connector row does.
  await showSheet(page, sheets.indexOf('<b>2</b>'));
  const rings = await page.$$eval('#layer-findings circle.finding-mark', (c) => c.map((x) => [x.getAttribute('cx'), x.getAttribute('cy'), x.textContent]));
  check(rings.some(([x, y, t]) => x === '5' && y === '-5' && t.includes('<svg onload')), `hostile: the unpaired code's ring is not at its row: ${JSON.stringify(rings)}`);
  const inert = await page.evaluate(() => ({
    pwned: window.__pwned === undefined,
    scripts: document.querySelectorAll('script').length,
    handlers: document.querySelectorAll('[onerror],[onload],img,b,i,iframe').length,
  }));
  check(inert.pwned, 'hostile: a script of the list ran');
  check(inert.scripts === 2, `hostile: ${inert.scripts} script elements`);
  check(inert.handlers === 0, 'hostile: markup of the list became elements');
  check(problems.length === 0, 'hostile: console: ' + problems.join(' | '));
  // The page carries the script and the style of the source tree, byte for byte.
  const own = await page.evaluate(() => ({
    script: document.querySelectorAll('script')[1].textContent,
    style: document.querySelector('style').textContent,
  }));
  const source = (file) => fs.readFileSync(path.join(sourceDir, 'picture', file), 'utf8');
  check(own.script === '\n' + source('page.js'), 'the page\'s script is not picture/page.js');
  check(own.style === '\n' + source('page.css'), 'the page\'s style is not picture/page.css');
  await page.close();
}

async function checkList(browser, name, run, shot) {
  const expected = expectations(run.pins, run.list);
  const { page, problems } = await open(browser, run.picture);
  if (shot) {
    await showSheet(page, 2);
    await page.screenshot({ path: shot });
  }
  const result = await checkAgainstLists(name, page, expected);
  await checkSwitchingAndSearch(name, page, expected, result);
  check(problems.length === 0, `${name}: console: ` + problems.join(' | '));
  await page.close();
}

// Without a script the page still lists the sheets and the findings.
async function checkWithoutScript(browser, run) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(pathToFileURL(run.picture).href);
  const seen = await page.evaluate(() => ({
    sheets: document.querySelectorAll('#sheets tr[data-sheet]').length,
    findings: document.querySelectorAll('#findings li').length,
  }));
  check(seen.sheets === 4 && seen.findings === 2, `without a script: ${JSON.stringify(seen)}`);
  await page.close();
}

// What a designer reads at this view: the visible texts' boxes on screen,
// the pairs of them that overlap, the pins in view and those labelled.
async function readability(page) {
  return page.evaluate(() => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const inStage = (r) => r.width > 0 && r.right > stage.left && r.left < stage.right &&
      r.bottom > stage.top && r.top < stage.bottom;
    const texts = Array.from(document.querySelectorAll('#drawing text'), (t) => ({
      t, r: t.getBoundingClientRect(), rotated: /rotate/.test(t.getAttribute('transform') || ''),
    })).filter(({ t, r }) => t.textContent && inStage(r) && getComputedStyle(t).visibility !== 'hidden');
    let overlaps = 0;
    const sample = [];
    for (let i = 0; i < texts.length; i++) {
      for (let j = i + 1; j < texts.length; j++) {
        const a = texts[i].r, b = texts[j].r;
        const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
        const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
        if (w > 0.5 && h > 0.5) {
          overlaps++;
          if (sample.length < 3) sample.push(texts[i].t.textContent + ' / ' + texts[j].t.textContent);
        }
      }
    }
    const heights = texts.map(({ r, rotated }) => (rotated ? r.width : r.height)).sort((a, b) => a - b);
    // A pin is labelled when a label of a pin at its place is shown.
    const at = (c) => c.getAttribute('cx') + ' ' + c.getAttribute('cy');
    const circles = Array.from(document.querySelectorAll('#layer-pins circle.pin'));
    const placeOf = new Map(circles.map((c) => [c.getAttribute('data-pin'), at(c)]));
    const labelled = new Set(texts.filter(({ t }) => t.classList.contains('pin-label'))
      .map(({ t }) => placeOf.get(t.getAttribute('data-pin'))));
    const inView = new Map();
    for (const c of circles) {
      const r = c.getBoundingClientRect(), x = r.x + r.width / 2, y = r.y + r.height / 2;
      if (x >= stage.left && x <= stage.right && y >= stage.top && y <= stage.bottom) inView.set(at(c), { x, y });
    }
    return {
      texts: texts.length, overlaps, sample, height: heights.length ? heights[heights.length >> 1] : 0,
      pins: inView.size, labelled: [...inView.keys()].filter((k) => labelled.has(k)).length,
      points: [...inView.values()],
    };
  });
}

// Waits for the page to have drawn what the last event asked for.
async function settled(page) {
  await page.evaluate(() => new Promise((done) => setTimeout(() => requestAnimationFrame(() => done()), 200)));
}

// The drawing's title, the tooltip, the fitted view's rings and stubs, the
// stubs fanned out with a label each, the search framing all its hits.
async function checkDrawingDetails(page) {
  const header = await page.$eval('header', (h) => h.textContent);
  check(header.includes(drawingFacts.title), `drawing: the title is not shown: ${header}`);
  // Everything drawn lies in the fitted view.
  const outside = async (drawn = '#layer-pins circle, #layer-findings circle, #layer-stubs line') => page.evaluate((selector) => {
    const r = document.getElementById('drawing').getBoundingClientRect();
    return Array.from(document.querySelectorAll(selector))
      .map((e) => [e, e.getBoundingClientRect()])
      .filter(([, b]) => b.left < r.left - 0.5 || b.right > r.right + 0.5 || b.top < r.top - 0.5 || b.bottom > r.bottom + 0.5)
      .map(([e]) => e.getAttribute('class') || e.tagName);
  }, drawn);
  await showSheet(page, drawingFacts.ringSheet);
  await page.keyboard.press('0');
  check(await page.$$eval('#layer-findings circle.finding-mark', (c) => c.length) > 0, 'drawing: no ring on the sheet of the unpaired code');
  check((await outside()).length === 0, `drawing: outside the fitted view: ${await outside()}`);
  // The pin with stubs to three sheets: three stubs apart, each labelled.
  await showSheet(page, drawingFacts.stubSheet);
  const stubs = await page.evaluate(() => Array.from(document.querySelectorAll('#layer-stubs g.stub'), (g) => {
    const l = g.querySelector('line');
    const label = document.querySelector(`#layer-labels text.stub-label[data-wire="${g.getAttribute('data-wire')}"]`);
    return { end: l.getAttribute('x2') + ' ' + l.getAttribute('y2'), toSheet: g.getAttribute('data-to-sheet'), label: label && label.textContent };
  }));
  check(stubs.length === 3 && new Set(stubs.map((st) => st.end)).size === 3 && new Set(stubs.map((st) => st.toSheet)).size === 3,
    `drawing: the stubs to three sheets are not apart: ${JSON.stringify(stubs)}`);
  check(stubs.every((st) => st.label && st.label.includes('シート')), `drawing: a stub without its label: ${JSON.stringify(stubs)}`);
  check((await outside()).length === 0, `drawing: outside the fitted view of the stubs' sheet: ${await outside()}`);
  // Pointing at a pin tells its label and its wires.
  const pin = await page.$eval('#layer-pins circle.pin', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, label: c.getAttribute('aria-label') };
  });
  await page.mouse.move(pin.x, pin.y);
  const tip = await page.$eval('#tooltip', (t) => ({ hidden: t.hidden, text: t.textContent, inSvg: !!t.closest('svg') }));
  check(!tip.hidden && !tip.inSvg && tip.text.includes(pin.label) && tip.text.includes('→'),
    `drawing: pointing at "${pin.label}" tells ${JSON.stringify(tip)}`);
  await page.mouse.move(1, 1);
  // A search frames all its hits, and the sheet list counts them.
  await page.click('#search', { clickCount: 3 });
  await page.type('#search', drawingFacts.device);
  await page.keyboard.press('Enter');
  const marked = await page.$$eval('#layer-highlight circle.hl-pin', (c) => c.length);
  check(marked === drawingFacts.devicePins, `drawing: the search for ${drawingFacts.device} marks ${marked} pins`);
  const hitsOutside = await outside('#layer-highlight circle');
  check(hitsOutside.length === 0, `drawing: hits of the search outside the view: ${hitsOutside}`);
  const listed = await page.$$eval('#sheets tr[data-sheet] .sheet-hits', (e) => e.map((x) => x.textContent));
  check(listed.length === 1 && listed[0].includes(String(drawingFacts.devicePins)), `drawing: the sheet list counts the hits as ${listed}`);
  await page.click('#search', { clickCount: 3 });
  await page.keyboard.press('Backspace');
}

// Each sheet at the fitted view and zoomed 4 x (six wheel steps) into its
// densest spot: no two texts overlap, the pins in view are labelled there,
// the text keeps its size. Returns the counts for the log.
async function checkReadable(browser, run) {
  const { page, problems } = await open(browser, run.picture);
  const sheets = await page.$$eval('#sheets tr[data-sheet]', (rows) => rows.length);
  const counts = { fit: 0, zoomed: 0, pins: 0, labelled: 0 };
  let densest = null;
  for (let s = 0; s < sheets; s++) {
    await showSheet(page, s);
    await page.keyboard.press('0');
    await settled(page);
    const fit = await readability(page);
    // The densest spot: the pin with the most pins within 100 px.
    let best = fit.points[0], most = -1;
    for (const p of fit.points) {
      const near = fit.points.filter((q) => Math.hypot(q.x - p.x, q.y - p.y) < 100).length;
      if (near > most) { most = near; best = p; }
    }
    await page.mouse.move(best.x, best.y);
    for (let step = 0; step < 6; step++) await page.mouse.wheel({ deltaY: -100 });
    await settled(page);
    const zoomed = await readability(page);
    counts.fit += fit.overlaps; counts.zoomed += zoomed.overlaps;
    counts.pins += zoomed.pins; counts.labelled += zoomed.labelled;
    console.log(`readable: sheet ${s + 1}: ${fit.overlaps} overlapping pairs of ${fit.texts} texts fitted, ` +
      `${zoomed.overlaps} of ${zoomed.texts} zoomed; ${zoomed.labelled} of ${zoomed.pins} pins in view labelled ` +
      `zoomed (${fit.labelled} of ${fit.pins} fitted); text ${fit.height.toFixed(1)} px fitted, ${zoomed.height.toFixed(1)} px zoomed`);
    check(fit.overlaps === 0, `drawing: sheet ${s + 1}: ${fit.overlaps} texts overlap at the fitted view: ${fit.sample}`);
    check(zoomed.overlaps === 0, `drawing: sheet ${s + 1}: ${zoomed.overlaps} texts overlap zoomed in: ${zoomed.sample}`);
    check(zoomed.labelled >= 0.9 * zoomed.pins, `drawing: sheet ${s + 1}: ${zoomed.labelled} of ${zoomed.pins} pins in view labelled zoomed in`);
    const grown = zoomed.height / fit.height;
    check(grown >= 0.7 && grown <= 1.5, `drawing: sheet ${s + 1}: the text grew ${grown.toFixed(2)} x zooming in`);
    if (s === drawingFacts.terminalSheet) densest = best;
  }
  await checkDrawingDetails(page);
  if (screenshot) {
    // The terminal rows a little closer, a pin pointed at.
    await showSheet(page, drawingFacts.terminalSheet);
    await page.keyboard.press('0');
    await page.mouse.move(densest.x, densest.y);
    for (let step = 0; step < 3; step++) await page.mouse.wheel({ deltaY: -100 });
    await settled(page);
    const near = (await readability(page)).points.sort((a, b) =>
      Math.hypot(a.x - densest.x, a.y - densest.y) - Math.hypot(b.x - densest.x, b.y - densest.y))[0];
    await page.mouse.move(near.x, near.y);
    await page.screenshot({ path: screenshot });
  }
  console.log(`readable: all sheets: ${counts.fit} overlapping pairs fitted, ${counts.zoomed} zoomed; ` +
    `${counts.labelled} of ${counts.pins} pins in view labelled zoomed`);
  check(problems.length === 0, 'drawing: console: ' + problems.join(' | '));
  await page.close();
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
});
try {
  const example = convert('example', fs.readFileSync(path.join(sourceDir, 'examples/pinlist.txt')), null, 'pinlist.txt');
  await checkList(browser, 'example', example);
  await checkWithoutScript(browser, example);
  const profile = path.join(workDir, 'PICTURE');
  fs.writeFileSync(profile + '.kvs', Buffer.concat([fs.readFileSync(path.join(sourceDir, 'bench/BENCH.kvs')),
    Buffer.from('\n[Checks]\nUnwiredPins=1\nCrossReferences=1\n[Picture]\nWrite=1\n')]));
  for (const shape of ['sheet', 'random']) {
    const file = path.join(workDir, shape + '.txt');
    execFileSync(makePinlist, ['--shape', shape, file, '3000']);
    await checkList(browser, shape, convert(shape, fs.readFileSync(file), profile));
  }
  await checkHostile(browser);
  await checkReadable(browser, convert('drawing', drawingPinList()));
} finally {
  await browser.close();
}
if (failures) {
  console.log(`${failures} failures`);
  process.exit(1);
}
console.log('ok');
