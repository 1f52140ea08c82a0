// The start screen's settings: the switches, and whether this device keeps
// them. Not kept unless asked: on a school's shared Chromebook the next child
// must not meet scanning (or a held Enter turned into Menu) that was set up
// for another; a family's own tablet ticks "Keep on this device" once. The
// address (?switches=one|two, ?scan=SECONDS) wins over what is kept.
import { $, params, clockParam, machineParam } from './site.js';
import { commandArgs, encodeArgs } from './command-line.js';
import { focusGame, settingsChanged as recheck } from './run.js';

// Kept only when the start screen is asked to keep them (a school's shared
// device: the next child starts as the page comes).
const SETTINGS_STORE = 'wordpal-settings';
const OLD_SCAN_STORE = 'wordpal-scan';  // kept scanning always, once: dropped
const DEFAULT_SCAN_SECONDS = '3';

const scanSetting = $('scan-setting');
const scanChoice = $('scan-choice');
const switchSetting = $('switch-setting');
const rememberSetting = $('remember-setting');
const resetSettings = $('reset-settings');

// The switches a run starts with: '' none, 'one' scanning, 'two'.
export const switchesChosen = () => switchSetting.value;
export const settingsShown = () => ({ switches: switchSetting.value, scan: scanSetting.value, remember: rememberSetting.checked });

// The program's command line from the address and the settings.
export function commandLine() {
  return encodeArgs(commandArgs({ machine: machineParam, clock: clockParam,
                                  switches: switchSetting.value, scan: scanSetting.value }));
}

for (let s = 1; s <= 20; s++) {
  const option = document.createElement('option');
  option.value = String(s);
  option.textContent = s === 1 ? 'every second' : `every ${s} seconds`;
  scanSetting.appendChild(option);
}
function chooseScan(seconds) {
  if (!Array.from(scanSetting.options).some(function (o) { return o.value === seconds; })) {
    // A bad ?scan= stays as it is, for the parser to refuse.
    const option = document.createElement('option');
    option.value = seconds;
    option.textContent = 'as the address asks';
    scanSetting.appendChild(option);
  }
  scanSetting.value = seconds;
}
function showSettings() {
  scanChoice.hidden = switchSetting.value !== 'one';
  const plain = switchSetting.value === '' && scanSetting.value === DEFAULT_SCAN_SECONDS && !rememberSetting.checked;
  resetSettings.disabled = plain;
}
function keepSettings() {
  try {
    localStorage.removeItem(OLD_SCAN_STORE);
    if (rememberSetting.checked) {
      localStorage.setItem(SETTINGS_STORE, JSON.stringify({ switches: switchSetting.value, scan: scanSetting.value }));
    } else {
      localStorage.removeItem(SETTINGS_STORE);
    }
  } catch (e) { /* private mode */ }
}
function settingsChanged() {
  keepSettings();
  showSettings();
  recheck();
}
{
  let kept = null;
  try { kept = JSON.parse(localStorage.getItem(SETTINGS_STORE)); } catch (e) { /* private mode, or not ours */ }
  try { localStorage.removeItem(OLD_SCAN_STORE); } catch (e) { /* private mode */ }
  scanSetting.value = DEFAULT_SCAN_SECONDS;
  if (kept && typeof kept === 'object') {
    rememberSetting.checked = true;
    if (['', 'one', 'two'].includes(kept.switches)) switchSetting.value = kept.switches;
    if (typeof kept.scan === 'string' && /^\d{1,2}$/.test(kept.scan)) chooseScan(kept.scan);
  }
  const switches = params.get('switches');
  if (switches !== null && ['none', 'one', 'two'].includes(switches)) {
    switchSetting.value = switches === 'none' ? '' : switches;
  }
  if (params.has('scan') && params.get('scan') !== '') {
    switchSetting.value = 'one';
    chooseScan(params.get('scan'));
  }
  showSettings();
}
[switchSetting, scanSetting, rememberSetting].forEach(function (control) {
  control.addEventListener('change', settingsChanged);
});
// One press puts everything back as a first visit has it, and forgets
// what this device kept.
resetSettings.addEventListener('click', function () {
  switchSetting.value = '';
  scanSetting.value = DEFAULT_SCAN_SECONDS;
  rememberSetting.checked = false;
  settingsChanged();
  focusGame();
});
