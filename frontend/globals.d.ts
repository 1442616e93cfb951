// Set by the build: true in the test-mode front end that test builds embed.
declare const __DORVEL_TEST_BUILD__: boolean;
