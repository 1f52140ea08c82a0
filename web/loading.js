// Loading the program: its code streamed and compiled as it comes, its
// progress shown, and a plain message with Try again when it fails.
import { $, BUILD, WASM_BYTES, ofBuild } from './site.js';
import { askProgramKeys } from './input.js';
import { programReady } from './run.js';
import { registerWorker, programLoaded } from './updates.js';

const FAILED_STORE = 'wordpal-load-failed';  // this tab's last load failed

const progress = $('progress');
const startNote = $('start-note');
const playButton = $('play');
const retryButton = $('retry');

export let loadFailure = null;  // why the program could not load
export let readyAt = 0;         // performance.now() when Play became usable

function loadFailed(why) {
  if (loadFailure) return;
  loadFailure = String(why);
  try { sessionStorage.setItem(FAILED_STORE, '1'); } catch (e) { /* private mode */ }
  console.error('WordPal could not load:', why);
  progress.hidden = true;
  startNote.textContent = 'WordPal could not load. Check the connection, then try again.';
  playButton.hidden = true;
  retryButton.hidden = false;
  retryButton.focus();
  registerWorker();  // a worker already there may mend it on the next load
}
retryButton.addEventListener('click', function () { location.reload(); });

function showProgress(fraction) {
  const percent = Math.round(fraction * 100);
  progress.dataset.counted = '';
  progress.firstElementChild.style.width = `${percent}%`;
  progress.setAttribute('aria-valuenow', String(percent));
}

// The program's code, streamed and compiled as it comes, its progress shown.
function compileProgram() {
  // Asked for by its build's name, the file is the one index.html preloads,
  // which the browser's HTTP cache may answer. After a load that failed
  // (an upload cut short, then mended under the same build) it is fetched
  // past that cache, so that a broken copy never stays; without a build's
  // name (a page not sealed) the server is asked each time.
  let afterFailure = false;
  try { afterFailure = sessionStorage.getItem(FAILED_STORE) === '1'; } catch (e) { /* private mode */ }
  // (A request of its own then: the browser would hand it the preload's
  // copy whatever it asks.)
  const address = afterFailure ? `wordpal.wasm?build=${BUILD}&again` : ofBuild('wordpal.wasm');
  const mode = afterFailure ? 'reload' : BUILD ? 'default' : 'no-cache';
  const code = fetch(address, { cache: mode }).then(function (response) {
    if (!response.ok) throw new Error(`wordpal.wasm: status ${response.status}`);
    // A copy of the stream counts the bytes for the progress bar; the
    // original goes to the browser's own streaming compiler untouched.
    const total = WASM_BYTES || Number(response.headers.get('Content-Length')) || 0;
    if (total > 0 && response.body) {
      const reader = response.clone().body.getReader();
      let loaded = 0;
      const count = function () {
        reader.read().then(function (part) {
          if (part.done) return;
          loaded += part.value.length;
          showProgress(Math.min(1, loaded / total));
          count();
        }).catch(function () {});
      };
      count();
    }
    return WebAssembly.compileStreaming(response);
  });
  code.catch(loadFailed);
  return code;
}

// The program's code is asked for and compiled before anything else the
// page does at its start (index.html preloads it, wordpal.js runs meanwhile);
// `bridge` is what the program calls into (page_bridge.js).
export function loadProgram(bridge) {
  const programCode = compileProgram();
  window.WordPalPage = bridge;
  window.Module = {
    instantiateWasm: function (imports, receive) {
      programCode.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(loadFailed);
      return {};
    },
    onAbort: loadFailed,
    onRuntimeInitialized: function () {
      // A start file that did not come (index.html said so) is a load that failed.
      if (window.wordpalStartFailure) {
        loadFailed(`${window.wordpalStartFailure} did not load`);
        return;
      }
      progress.hidden = true;
      try { sessionStorage.removeItem(FAILED_STORE); } catch (e) { /* private mode */ }
      programLoaded();
      if (programReady()) readyAt = performance.now();
      setTimeout(askProgramKeys, 50);
    },
  };
  const program = document.createElement('script');
  program.src = ofBuild('wordpal.js');
  program.async = true;
  program.onerror = function () { loadFailed('wordpal.js did not load'); };
  document.body.appendChild(program);
}
