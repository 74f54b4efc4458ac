// Times a picture in Chromium with the browser test's driver: from opening
// the file to the first sheet drawn, from asking for another sheet to it
// drawn, and the redraw after a wheel step on that sheet (timed inside the
// page, from the event to the frame after the redraw; the median of 5 steps
// in). Prints "first SECONDS", "another SECONDS" and "wheel SECONDS".
//
//   node picture_times.mjs PICTURE [SHEET]
//
// SHEET (default the middle one) is the sheet asked for after the first.
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [picture, sheetArg] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu'],
  protocolTimeout: 600000,
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 900 });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Drawn means laid out and painted: the next frame after the sheet's drawing.
  const painted = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  let start = performance.now();
  await page.goto(pathToFileURL(picture).href, { waitUntil: 'domcontentloaded', timeout: 600000 });
  await page.waitForSelector('body[data-drawn]', { timeout: 600000 });
  await painted();
  const first = (performance.now() - start) / 1000;
  const sheets = await page.$$eval('#sheets tr[data-sheet]', (rows) => rows.length);
  const sheet = sheetArg !== undefined ? Number(sheetArg) : Math.floor(sheets / 2);
  let another = 0;
  if (sheets > 1) {
    start = performance.now();
    await page.evaluate((s) => { location.hash = '#sheet-' + s; }, sheet);
    await page.waitForFunction((s) => document.body.getAttribute('data-drawn') === String(s), { timeout: 600000 }, sheet);
    await painted();
    another = (performance.now() - start) / 1000;
  }
  // Five steps in about the middle of the stage, each timed from its event.
  const steps = await page.evaluate(async () => {
    const svg = document.getElementById('drawing'), r = svg.getBoundingClientRect();
    const times = [];
    for (let i = 0; i < 5; i++) {
      const start = performance.now();
      svg.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, clientX: r.x + r.width * 0.45, clientY: r.y + r.height * 0.55, bubbles: true, cancelable: true }));
      await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
      times.push(performance.now() - start);
    }
    return times.sort((a, b) => a - b);
  });
  const wheel = steps[2] / 1000;
  if (errors.length) throw new Error(errors.join(' | '));
  console.log(`first ${first.toFixed(3)}`);
  console.log(`another ${another.toFixed(3)}`);
  console.log(`wheel ${wheel.toFixed(3)}`);
} finally {
  await browser.close();
}
