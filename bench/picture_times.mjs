// Times a picture in Chromium with the browser test's driver: from opening
// the file to the first sheet drawn, and from asking for another sheet to
// it drawn. Prints "first SECONDS" and "another SECONDS".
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
  if (errors.length) throw new Error(errors.join(' | '));
  console.log(`first ${first.toFixed(3)}`);
  console.log(`another ${another.toFixed(3)}`);
} finally {
  await browser.close();
}
