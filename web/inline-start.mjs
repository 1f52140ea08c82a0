// Writes into the page's index.html what its first paint needs, so that
// nothing waits for another request (on a slow link each costs a round trip
// before anything is drawn): the style sheet, the title picture as the
// canvas's background (a data: address) and the script that places the keys.
//
//   node web/inline-start.mjs INDEX_HTML PAGE_CSS TITLE_PNG LAYOUT_JS
import fs from 'node:fs';

const [index, css, title, layout] = process.argv.slice(2);
let html = fs.readFileSync(index, 'utf8');
const replace = (from, to) => {
  if (!html.includes(from)) throw new Error(`${index} has no ${from}`);
  html = html.replace(from, () => to);
};
const style = fs.readFileSync(css, 'utf8');
if (style.includes('</style')) throw new Error(`${css} cannot be written into a page as it is`);
const link = html.match(/<link rel="stylesheet" href="page\.css"[^>]*>/);
if (!link) throw new Error(`${index} does not link page.css`);
replace(link[0], `<style>\n${style}</style>`);
replace('url(title.png)', `url(data:image/png;base64,${fs.readFileSync(title).toString('base64')})`);
const script = fs.readFileSync(layout, 'utf8').replace(/^if \(typeof module[^\n]*\n/m, '');
if (script.includes('</script')) throw new Error(`${layout} cannot be written into a page as it is`);
replace('<script src="layout.js"></script>', `<script>\n${script}</script>`);
fs.writeFileSync(index, html);
