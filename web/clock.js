// The page's clock: the local time of day read once, then carried on by the
// steady clock, so that it never jumps back.
const wallStart = new Date();
const perfStart = performance.now();
const dayStartUs =
  ((wallStart.getHours() * 60 + wallStart.getMinutes()) * 60 + wallStart.getSeconds()) * 1e6 +
  wallStart.getMilliseconds() * 1e3;

export const pageClockUs = () => dayStartUs + (performance.now() - perfStart) * 1000;
