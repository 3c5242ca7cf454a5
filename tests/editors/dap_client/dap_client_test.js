// tessel dap driven by the debug adapter test client that editors' own
// adapter tests use: launch, a breakpoint, next, step back, the stacks as
// variables, a failing operation's exception stop, and the end of the run.
'use strict';

const { DebugClient } = require('@vscode/debugadapter-testsupport');
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');

const tessel = process.argv[2];
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessel-dap-'));
const write = (name, text) => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, text);
    return file;
};

async function main_stack(dc) {
    const frames = await dc.stackTraceRequest({ threadId: 1 });
    const scopes = await dc.scopesRequest({ frameId: frames.body.stackFrames[0].id });
    const main = scopes.body.scopes.find((s) => s.name === 'Main stack');
    assert.ok(main, 'a Main stack scope');
    const variables = await dc.variablesRequest({ variablesReference: main.variablesReference });
    return variables.body.variables.map((v) => v.value);
}

async function stepping_a_script() {
    const script = write('sum.script', 'OP_2\nOP_3\nOP_ADD\nOP_5 OP_EQUAL\n');
    const dc = new DebugClient(tessel, 'dap', 'tessel');
    await dc.start();
    try {
        const capabilities = await dc.initializeRequest();
        assert.strictEqual(capabilities.body.supportsStepBack, true);
        await dc.hitBreakpoint({ program: script }, { path: script, line: 3 });
        assert.strictEqual((await main_stack(dc)).length, 2, 'OP_2 and OP_3 ran');
        await Promise.all([dc.nextRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 4 })]);
        assert.strictEqual((await main_stack(dc)).length, 1, 'OP_ADD left one element');
        await Promise.all([dc.stepBackRequest({ threadId: 1 }), dc.assertStoppedLocation('step', { line: 3 })]);
        assert.strictEqual((await main_stack(dc)).length, 2, 'back before OP_ADD');
        await Promise.all([dc.continueRequest({ threadId: 1 }), dc.waitForEvent('terminated')]);
    } finally {
        await dc.stop();
    }
}

async function a_failing_operation_stops_with_an_exception() {
    const script = write('fails.script', 'OP_1\nOP_0 OP_VERIFY\nOP_1\n');
    const dc = new DebugClient(tessel, 'dap', 'tessel');
    await dc.start();
    try {
        await Promise.all([
            dc.configurationSequence(),
            dc.launch({ program: script }),
            dc.assertStoppedLocation('exception', { line: 2 }),
        ]);
    } finally {
        await dc.stop();
    }
}

(async () => {
    try {
        await stepping_a_script();
        await a_failing_operation_stops_with_an_exception();
        console.log('tessel dap: the test client stepped, stepped back, stopped and ended as expected');
    } catch (error) {
        console.error(error);
        process.exitCode = 1;
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
})();
