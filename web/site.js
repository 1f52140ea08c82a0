// Which build of the page this is, and what its address asks for.

// Written by web/seal-site.sh: the build this page belongs to, and the size
// of its wordpal.wasm (a host that compresses it sends a smaller length).
export const BUILD = '';
export const WASM_BYTES = 0;

export const params = new URLSearchParams(location.search);
export const clockParam = params.get('clock');
export const machineParam = params.get('machine');

// A file of this page's own build: the worker answers from that build's
// copy, even when a worker of a newer build has taken over meanwhile.
export const ofBuild = (name) => (BUILD ? `${name}?build=${BUILD}` : name);

export const $ = (id) => document.getElementById(id);
