// The files a user gives the page: picked one by one, picked as a folder, or
// dropped (files and folders). Each becomes {name, file}, the name relative
// to the working folder of the run: a folder's own name is left out, so that
// a control file at its top finds the files beside it and below it.

function withoutTopFolder(path) {
  const cut = path.indexOf('/');
  return cut < 0 ? path : path.slice(cut + 1);
}

// From an <input type="file">, with or without webkitdirectory.
export function filesFromInput(input) {
  return Array.from(input.files, (file) => ({
    name: file.webkitRelativePath ? withoutTopFolder(file.webkitRelativePath) : file.name,
    file,
  }));
}

function readEntries(reader) {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

async function walk(entry, prefix, out) {
  if (entry.isFile) {
    const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
    out.push({ name: prefix + entry.name, file });
  } else if (entry.isDirectory) {
    const reader = entry.createReader();
    // A folder's entries come in batches until an empty one.
    for (;;) {
      const batch = await readEntries(reader);
      if (batch.length === 0) break;
      for (const child of batch) await walk(child, `${prefix}${entry.name}/`, out);
    }
  }
}

// From a drop: dropped folders are walked; a dropped folder's own name is
// left out of the names of its files.
export async function filesFromDrop(dataTransfer) {
  const entries = Array.from(dataTransfer.items || [])
    .filter((item) => item.kind === 'file')
    .map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
  if (entries.length === 0 || entries.some((e) => e === null)) {
    return Array.from(dataTransfer.files, (file) => ({ name: file.name, file }));
  }
  const out = [];
  for (const entry of entries) {
    if (entry.isDirectory) {
      const inner = [];
      await walk(entry, '', inner);
      for (const f of inner) out.push({ name: withoutTopFolder(f.name), file: f.file });
    } else {
      await walk(entry, '', out);
    }
  }
  return out;
}
