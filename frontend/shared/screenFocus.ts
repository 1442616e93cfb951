// The area that holds the screen on view, Home's or another one's below the top bar.
export const screenAreaAttribute = 'data-screen-area';
// A screen's title, which takes the focus when the screen has no control yet.
export const screenTitleAttribute = 'data-screen-title';
