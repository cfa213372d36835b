// The page's side of the worker (worker.js): each request is one message
// with an id and one promise, settled by the worker's answer with that id.
// Answers come in the order the requests were made.

export class WorkerClient {
  #worker;
  #nextId = 0;
  // Requests not yet answered, by id: the functions that settle their promises.
  #waiting = new Map();
  #loadFailure = null;

  // `url`: the worker's script. `ready` settles when the WebAssembly module
  // has loaded in the worker, or rejects with the reason it could not.
  constructor(url) {
    this.isReady = false;
    this.#worker = new Worker(url);
    this.ready = new Promise((resolve, reject) => {
      this.#worker.onmessage = (event) => {
        const message = event.data;
        if (message.type === 'ready') {
          this.isReady = true;
          resolve();
        } else if (message.type === 'failed' && message.id === undefined) {
          this.#loadFailure = new Error(message.message);
          reject(this.#loadFailure);
          for (const { fail } of this.#waiting.values()) fail(this.#loadFailure);
          this.#waiting.clear();
        } else {
          this.#settle(message);
        }
      };
    });
    // A load failure is the page's to show once (through `ready`); the
    // requests it fails reject with it as well.
    this.ready.catch(() => {});
  }

  // The case name each of `names` stands for as a control file on the
  // command line, or null for a name that is no control file's.
  caseNames(names) {
    return this.#request({ type: 'case-names', names });
  }

  // Makes `files` ({name, bytes}) the files of the runs that follow. The
  // bytes' buffers are handed over to the worker.
  writeFiles(files) {
    return this.#request({ type: 'files', files }, files.map((f) => f.bytes.buffer));
  }

  // Runs vcost_mx with `args` (the arguments after the program's name) on
  // the files last written: {text, json, ms}, the text as vcost_mx prints it
  // without its planning table, the JSON object as vcost_mx --json prints it,
  // and the time the run took in the worker.
  run(args) {
    return this.#request({ type: 'run', args });
  }

  #request(message, transfer = []) {
    if (this.#loadFailure) return Promise.reject(this.#loadFailure);
    const id = ++this.#nextId;
    return new Promise((resolve, reject) => {
      this.#waiting.set(id, { done: resolve, fail: reject });
      this.#worker.postMessage({ ...message, id }, transfer);
    });
  }

  #settle(message) {
    const request = this.#waiting.get(message.id);
    if (!request) return;
    this.#waiting.delete(message.id);
    if (message.type === 'failed') request.fail(new Error(message.message));
    else request.done(message.value);
  }
}
