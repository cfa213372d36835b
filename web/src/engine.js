// The run inside the WebAssembly module: files written into the module's
// in-memory file system in a fresh working folder, the command line handed to
// the tool's page entry point, and both renderings of its one outcome read
// back; and the tool's own answer to which names are control files'. Used by
// the page's worker and by the tests that run in Node.js.

const encoder = new TextEncoder();

function asBytes(value) {
  return typeof value === 'string' ? encoder.encode(value) : value;
}

// Removes a folder of the in-memory file system and everything in it.
function removeTree(FS, path) {
  for (const name of FS.readdir(path)) {
    if (name === '.' || name === '..') continue;
    const child = `${path}/${name}`;
    if (FS.isDir(FS.lstat(child).mode)) removeTree(FS, child);
    else FS.unlink(child);
  }
  FS.rmdir(path);
}

// Makes every folder of `path` (relative to the working folder).
function makeParents(FS, path) {
  const parts = path.split('/').slice(0, -1);
  let at = '';
  for (const part of parts) {
    if (part === '' || part === '.') continue;
    at = at === '' ? part : `${at}/${part}`;
    if (!FS.analyzePath(at).exists) FS.mkdir(at);
  }
}

let folderCount = 0;

// Makes a new working folder holding `files` ({name, bytes}: a name may hold
// folders, relative to the working folder) and the empty folders `dirs`, in
// place of the one made before, and makes it the current folder.
export function writeFiles(mod, files, dirs = []) {
  const { FS } = mod;
  FS.chdir('/');
  for (const old of FS.readdir('/')) {
    if (/^run\d+$/.test(old)) removeTree(FS, `/${old}`);
  }
  const folder = `/run${++folderCount}`;
  FS.mkdir(folder);
  FS.chdir(folder);
  for (const dir of dirs) makeParents(FS, `${dir}/x`);
  for (const file of files) {
    makeParents(FS, file.name);
    FS.writeFile(file.name, file.bytes);
  }
}

// Copies `bytes` into the module's memory, NUL-terminated, for the length of
// `use(pointer)`, and returns what it returns.
function withBytesInModule(mod, bytes, use) {
  const p = mod._malloc(bytes.length + 1);
  try {
    mod.HEAPU8.set(bytes, p);
    mod.HEAPU8[p + bytes.length] = 0;
    return use(p);
  } finally {
    mod._free(p);
  }
}

// The case name that `fileName` stands for on the command line when it is a
// control file's name (by the tool's own rule), or null when it is not.
export function caseNameOf(mod, fileName) {
  return withBytesInModule(mod, encoder.encode(fileName), (p) => {
    const size = mod._vcost_page_case_name(p);
    return size < 0 ? null : new TextDecoder('utf-8').decode(mod.HEAPU8.subarray(p, p + size));
  });
}

// Runs the tool in the current folder with `args` (strings or byte arrays;
// the program's name not among them). Returns what the command line would
// print for them, and for them with --json: {textBytes, textWithoutPlanning,
// json}: the text's bytes, the text without the planning table that may end
// it, and the object (both decoded from UTF-8, a bad byte shown as U+FFFD).
export function runArgs(mod, args) {
  const encoded = args.map((a) => asBytes(a));
  const pointers = [];
  const argv = mod._malloc(4 * Math.max(encoded.length, 1));
  try {
    for (const bytes of encoded) {
      const p = mod._malloc(bytes.length + 1);
      pointers.push(p);
      mod.HEAPU8.set(bytes, p);
      mod.HEAPU8[p + bytes.length] = 0;
    }
    pointers.forEach((p, i) => {
      mod.HEAPU32[(argv >> 2) + i] = p;
    });
    mod._vcost_page_run(encoded.length, argv);
  } finally {
    for (const p of pointers) mod._free(p);
    mod._free(argv);
  }
  // The text's bytes are copied (the module's memory may grow and move on
  // the next run); the JSON object, which may be tens of megabytes, is
  // decoded from the module's memory directly.
  const textAt = mod._vcost_page_text();
  const textBytes = mod.HEAPU8.slice(textAt, textAt + mod._vcost_page_text_size());
  const decoder = new TextDecoder('utf-8');
  const shortAt = mod._vcost_page_text_without_planning();
  const textWithoutPlanning = decoder.decode(mod.HEAPU8.subarray(shortAt, shortAt + mod._vcost_page_text_without_planning_size()));
  const jsonAt = mod._vcost_page_json();
  const json = decoder.decode(mod.HEAPU8.subarray(jsonAt, jsonAt + mod._vcost_page_json_size()));
  return { textBytes, textWithoutPlanning, json };
}

// writeFiles, then runArgs.
export function runTool(mod, { files, dirs = [], args }) {
  writeFiles(mod, files, dirs);
  return runArgs(mod, args);
}
