// The page's state: the files chosen (some mended by fixes), which of them
// are control files (as the tool's module answers it), the runs asked for, of
// which only the latest is shown, and the outcome on show.

export class PageState {
  // The chosen files by name (relative to the working folder), in the order chosen.
  files = new Map();
  // The outcome shown: {json, caseName}, the object as vcost_mx --json prints
  // it and the case name it was run for; null before the first.
  shown = null;
  // The case name each name stands for on the command line, null for a name
  // that is no control file's; names not yet asked about are absent.
  #caseNames = new Map();
  #latestRun = 0;
  #runsWaiting = 0;

  // The fixes applied to each file since it was chosen, by name: the
  // titles, in the order applied. A file chosen again is as it was chosen.
  mended = new Map();

  // Adds `chosen` ({name, file}) to the files; a file chosen again moves to
  // the end.
  addFiles(chosen) {
    for (const { name, file } of chosen) {
      this.files.delete(name);
      this.files.set(name, file);
      this.mended.delete(name);
    }
  }

  clearFiles() {
    this.files.clear();
    this.mended.clear();
  }

  // Puts `file`, the file named `name` with the fix `title` applied, in its
  // place among the files.
  mendFile(name, file, title) {
    this.files.set(name, file);
    if (!this.mended.has(name)) this.mended.set(name, []);
    this.mended.get(name).push(title);
  }

  // The names of `names` whose case names are not known yet.
  namesToAsk(names) {
    return names.filter((name) => !this.#caseNames.has(name));
  }

  // Records the case names of `names` (each a string or null).
  learnCaseNames(names, caseNames) {
    names.forEach((name, i) => this.#caseNames.set(name, caseNames[i]));
  }

  isControlFile(name) {
    return typeof this.#caseNames.get(name) === 'string';
  }

  caseName(controlFile) {
    return this.#caseNames.get(controlFile);
  }

  // The chosen control files, in the order chosen.
  controlFiles() {
    return [...this.files.keys()].filter((name) => this.isControlFile(name));
  }

  // A new run: its id, which replaces every run before it.
  startRun() {
    ++this.#runsWaiting;
    return ++this.#latestRun;
  }

  // No run asked for so far is to be shown (the form was found at fault).
  dropRuns() {
    ++this.#latestRun;
  }

  // A run answered, or failed.
  endRun() {
    --this.#runsWaiting;
  }

  isLatestRun(id) {
    return id === this.#latestRun;
  }

  // Whether some run asked for has no answer yet.
  get runWaiting() {
    return this.#runsWaiting > 0;
  }
}
