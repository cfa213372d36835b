// The page's state: the files chosen, which of them are control files (as
// the tool's module answers it), the runs asked for, of which only the latest
// is shown, and the outcome on show.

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

  // Adds `chosen` ({name, file}) to the files; a file chosen again moves to
  // the end.
  addFiles(chosen) {
    for (const { name, file } of chosen) {
      this.files.delete(name);
      this.files.set(name, file);
    }
  }

  clearFiles() {
    this.files.clear();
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
