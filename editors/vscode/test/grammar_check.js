// Tokenises control-file lines with the extension's TextMate grammar, as VS
// Code does (vscode-textmate with the Oniguruma engine), and checks the
// scopes of their parts. Run: node test/grammar_check.js (exit status 0: all hold).
'use strict';

const fs = require('fs');
const path = require('path');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const grammarPath = path.join(__dirname, '..', 'syntaxes', 'vorn.tmLanguage.json');

// Each case: the lines of a document, then [line, text, scope] triples: the
// characters of `text` (its first occurrence on that line) carry `scope`;
// a scope written "!x" means they do not carry x.
const cases = [
  {
    what: 'the first line and section headers',
    lines: ['vcf', '* control data', '  * parameter data   # groups follow', 'vcf'],
    expect: [
      [0, 'vcf', 'keyword.other.signature.vorn'],
      [1, '*', 'punctuation.definition.heading.vorn'],
      [1, 'control data', 'entity.name.section.vorn'],
      [2, 'parameter data', 'entity.name.section.vorn'],
      [2, '# groups follow', 'comment.line.number-sign.vorn'],
      [2, '# groups follow', '!entity.name.section.vorn'],
      [3, 'vcf', '!keyword.other.signature.vorn'],
    ],
  },
  {
    what: 'the first line in another letter case',
    lines: ['VCF'],
    expect: [[0, 'VCF', 'keyword.other.signature.vorn']],
  },
  {
    what: 'comments: whole lines and trailing parts',
    lines: ['vcf', '# a whole line', '   # indented', 'k1 log 5.0 # after a blank', 'k1 log 5.0\t# after a tab', 'x#y 1'],
    expect: [
      [1, '# a whole line', 'comment.line.number-sign.vorn'],
      [2, '# indented', 'comment.line.number-sign.vorn'],
      [3, '# after a blank', 'comment.line.number-sign.vorn'],
      [3, '5.0', 'constant.numeric.vorn'],
      [4, '# after a tab', 'comment.line.number-sign.vorn'],
      [5, '#y', '!comment.line.number-sign.vorn'],
    ],
  },
  {
    what: 'quoted names hold blanks and hash signs',
    lines: ['vcf', 'obs1 "a name # not a comment" 2.0 # a comment', "'single quoted' 1", '"never closed # still the name'],
    expect: [
      [1, '"a name # not a comment"', 'string.quoted.double.vorn'],
      [1, '# not a comment', '!comment.line.number-sign.vorn'],
      [1, '# a comment', 'comment.line.number-sign.vorn'],
      [2, "'single quoted'", 'string.quoted.single.vorn'],
      [3, '# still the name', 'string.quoted.double.vorn'],
    ],
  },
  {
    what: 'numbers and words',
    lines: ['vcf', 'hk1   log  factor 1.0E-5  1D-7 -3.0 .5 +2 10', 'norestart estimation', 'p_2e5 x1.5 1.5x'],
    expect: [
      [1, 'hk1', '!constant.numeric.vorn'],
      [1, 'log', 'keyword.other.vorn'],
      [1, 'factor', 'keyword.other.vorn'],
      [1, '1.0E-5', 'constant.numeric.vorn'],
      [1, '1D-7', 'constant.numeric.vorn'],
      [1, '-3.0', 'constant.numeric.vorn'],
      [1, '.5', 'constant.numeric.vorn'],
      [1, '+2', 'constant.numeric.vorn'],
      [1, '10', 'constant.numeric.vorn'],
      [2, 'norestart', 'keyword.other.vorn'],
      [2, 'estimation', 'keyword.other.vorn'],
      [3, 'p_2e5', '!constant.numeric.vorn'],
      [3, 'x1.5', '!constant.numeric.vorn'],
      [3, '1.5x', '!constant.numeric.vorn'],
    ],
  },
  {
    what: 'lines for other programs',
    lines: ['vcf', '++ option(value) 1.0'],
    expect: [
      [1, '++', 'punctuation.definition.directive.vorn'],
      [1, 'option(value) 1.0', 'meta.directive.vorn'],
      [1, '1.0', '!constant.numeric.vorn'],
    ],
  },
];

async function main() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async (scopeName) =>
      scopeName === 'source.vorn' ? vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath) : null,
  });
  const grammar = await registry.loadGrammar('source.vorn');
  let failures = 0;
  for (const c of cases) {
    let stack = vsctm.INITIAL;
    const tokenised = c.lines.map((line) => {
      const r = grammar.tokenizeLine(line, stack);
      stack = r.ruleStack;
      return r.tokens;
    });
    for (const [lineIndex, text, scope] of c.expect) {
      const line = c.lines[lineIndex];
      const start = line.indexOf(text);
      const negated = scope.startsWith('!');
      const name = negated ? scope.slice(1) : scope;
      let ok = start >= 0;
      for (let i = start; ok && i < start + text.length; ++i) {
        const token = tokenised[lineIndex].find((t) => t.startIndex <= i && i < t.endIndex);
        const has = token !== undefined && token.scopes.includes(name);
        ok = negated ? !has : has;
      }
      if (!ok) {
        ++failures;
        const scopes = tokenised[lineIndex].map((t) => `${JSON.stringify(line.slice(t.startIndex, t.endIndex))}: ${t.scopes.join(' ')}`);
        console.log(`FAIL ${c.what}: line ${lineIndex} ${JSON.stringify(text)} should ${negated ? 'not ' : ''}be ${name}\n  ${scopes.join('\n  ')}`);
      }
    }
  }
  console.log(failures === 0 ? 'grammar: ok' : `grammar: ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log(`grammar: ${e.stack || e}`);
  process.exit(1);
});
