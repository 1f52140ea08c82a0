// Full screen: its key (shown where the browser has it), F11 and Alt-Enter.
import { focusGame } from './run.js';

const fullButton = document.querySelector('.key.full');

export function fullscreenAvailable() {
  return document.fullscreenEnabled === true && typeof document.documentElement.requestFullscreen === 'function';
}

export function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  else document.documentElement.requestFullscreen().catch(function () {});
}

if (fullscreenAvailable()) {
  fullButton.hidden = false;
  fullButton.addEventListener('click', function () {
    toggleFullscreen();
    focusGame();
  });
  document.addEventListener('fullscreenchange', function () {
    fullButton.setAttribute('aria-pressed', document.fullscreenElement ? 'true' : 'false');
  });
}
