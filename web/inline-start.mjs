// Writes into the page's index.html what its first paint needs, so that
// nothing waits for another request: the title picture as the canvas's
// background (a data: address) and the script that places the keys.
//
//   node web/inline-start.mjs INDEX_HTML TITLE_PNG LAYOUT_JS
import fs from 'node:fs';

const [index, title, layout] = process.argv.slice(2);
let html = fs.readFileSync(index, 'utf8');
const replace = (from, to) => {
  if (!html.includes(from)) throw new Error(`${index} has no ${from}`);
  html = html.replace(from, () => to);
};
replace('url(title.png)', `url(data:image/png;base64,${fs.readFileSync(title).toString('base64')})`);
const script = fs.readFileSync(layout, 'utf8').replace(/^if \(typeof module[^\n]*\n/m, '');
if (script.includes('</script')) throw new Error(`${layout} cannot be written into a page as it is`);
replace('<script src="layout.js"></script>', `<script>\n${script}</script>`);
fs.writeFileSync(index, html);
