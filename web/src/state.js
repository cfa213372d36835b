// The page's state: the files chosen, which of them are control files, the
// runs asked for, of which only the latest is shown, and the outcome on show.

export class PageState {
  // The chosen files by name (relative to the working folder), in the order chosen.
  files = new Map();
  // The outcome shown: {json, caseName}, the object as vcost_mx --json prints
  // it and the case name it was run for; null before the first.
  shown = null;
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

  isControlFile(name) {
    return /\.vrn$/i.test(name);
  }

  // The case name that stands for `controlFile` on the command line.
  caseName(controlFile) {
    return controlFile.replace(/\.vrn$/i, '');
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
