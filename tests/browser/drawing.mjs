// A pin list drawn as a designer draws one, for the tests of how readable
// the picture is: rows of 40 terminals 15 units apart with labels of 8 to
// 12 characters, parallel wires with their labels, a device with 14 pins
// spread over a sheet, a pin with stubs to three other sheets, and a code
// without a partner that stands away from every pin.
//
// The label shows SYMBOL and PINNO (the default profile's From columns).

const titles = ['SENBAN', 'PAGE', 'SUBNET', 'LOC_X', 'LOC_Y', 'SYMHANDLE', 'PINNO', 'IDENT', 'BRANCHNO',
  'BRANCHINDEX', 'NX_REF_CODE', 'SYMBOL'];

// What the tests look for in the drawing.
export const drawingFacts = {
  // The pin list's own header line, which the page shows as the drawing's title.
  title: 'PANEL =A1 CONTROL CIRCUITS REV.C',
  terminalSheet: 0,  // the sheet the README's screenshot shows
  device: '-K101',   // a search for it finds all its 14 pins on one sheet
  devicePins: 14,
  stubSheet: 1,      // where the pin with stubs to three sheets stands
  stubPin: '=A2-X9 1',
  ringSheet: 0,      // where the code without a partner stands, away from the pins
};

export function drawingPinList() {
  const rows = [];
  let handle = 0, wire = 100;
  const pin = (page, subnet, x, y, symbol, pinno, senban, extra = {}) => {
    rows.push({ SENBAN: senban, PAGE: String(page), SUBNET: subnet, LOC_X: String(x), LOC_Y: String(y),
      SYMHANDLE: extra.handle || 'H' + ++handle, PINNO: String(pinno), IDENT: extra.ident || 'P',
      NX_REF_CODE: extra.code || '', SYMBOL: symbol });
  };
  // Sheet 1: two rows of terminals wired to each other by parallel wires,
  // and a third row whose terminals are bridged in pairs.
  for (let i = 0; i < 40; i++) {
    const senban = 'W' + wire++;
    pin(1, 'N1-' + i, 100 + 15 * i, 550, '=A1-X1', i + 1, senban);
    pin(1, 'N1-' + i, 100 + 15 * i, 250, '=A1-X2', i + 1, senban);
  }
  for (let i = 0; i < 40; i += 2) {
    const senban = 'W' + wire++;
    pin(1, 'B1-' + i, 100 + 15 * i, 120, '=A1-XB12', i + 1, senban);
    pin(1, 'B1-' + i, 115 + 15 * i, 120, '=A1-XB12', i + 2, senban);
  }
  // Sheet 2: a relay whose coil and contacts are spread over the sheet,
  // each wired to a terminal of a row.
  const contacts = ['A1', 'A2', '11', '12', '14', '21', '22', '24', '31', '32', '34', '41', '42', '44'];
  contacts.forEach((c, i) => {
    const senban = 'W' + wire++;
    const x = 120 + ((i * 137) % 760), y = 300 + ((i * 89) % 380);
    pin(2, 'K-' + c, x, y, '-K101', c, senban, { handle: 'HK101' });
    pin(2, 'K-' + c, 100 + 15 * i, 100, '=A2-X1', i + 1, senban);
  });
  for (let i = 14; i < 40; i++) {
    const senban = 'W' + wire++;
    pin(2, 'T2-' + i, 100 + 15 * i, 100, '=A2-X1', i + 1, senban);
    pin(2, 'T2-' + i, 100 + 15 * i, 200, '=A2-X2', i + 1, senban);
  }
  // One pin of sheet 2 on three branch segments, each to a pin of another sheet.
  const shared = { handle: 'HX9' };
  pin(1, '*S1', 950, 600, '=A1-X9', 1, 'W901');
  pin(2, '*S1', 900, 600, '=A2-X9', 1, 'W901', shared);
  pin(2, '*S2', 900, 600, '=A2-X9', 1, 'W902', shared);
  pin(3, '*S2', 60, 500, '=A3-X9', 1, 'W902');
  pin(2, '*S3', 900, 600, '=A2-X9', 1, 'W903', shared);
  pin(4, '*S3', 60, 500, '=A4-X9', 1, 'W903');
  // Sheets 3 and 4: a row of terminals each, wired to a second row.
  for (const page of [3, 4]) {
    for (let i = 0; i < 40; i++) {
      const senban = 'W' + wire++;
      pin(page, `N${page}-${i}`, 100 + 15 * i, 400, `=A${page}-X1`, i + 1, senban);
      pin(page, `N${page}-${i}`, 100 + 15 * i, 200, `=A${page}-X2`, i + 1, senban);
    }
  }
  // A connector whose code has no partner, away from the pins.
  pin(1, 'Z', 1180, 20, '', '', '', { ident: 'NXFR', code: 'Z99' });

  const quoted = (values) => values.map((v) => '"' + v + '"').join('\t') + '\r\n';
  const text = drawingFacts.title + '\r\n' + quoted(titles) +
    rows.map((r) => quoted(titles.map((t) => r[t] || ''))).join('');
  return Buffer.from(text, 'latin1');
}
