// What the page does, told to whoever listens: no one on a page a child
// plays; the browser test's hooks (test-hooks.js) when the test set
// window.wordpalTestHooks before the page's scripts ran. What happens before
// the hooks have loaded is kept for them, and only then.

const wanted = window.wordpalTestHooks === true;
let listener = null;
const early = [];

export const hooksWanted = () => wanted;

export function tell(what, detail) {
  if (listener) listener(what, detail);
  else if (wanted) early.push([what, detail]);
}

export function listen(receive) {
  listener = receive;
  for (const [what, detail] of early.splice(0)) receive(what, detail);
}
