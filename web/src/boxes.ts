// Message boxes: modal dialogs named by their titles, with the text and
// one button or two. The promise gives the index of the button that closed
// the box; Esc closes it as its last button does.

export interface BoxButton {
  caption: string;
  words?: string; // what it adds for a screen reader
}

export interface Box {
  title: string;
  text: string;
  buttons: BoxButton[];
  focused?: number; // the button that has the focus at first (else the first)
}

let count = 0;

// A modal box makes the rest of the page inert, which takes the element
// that had the focus out of a screen reader's reach; Orca, whose focus is
// still there, then does not follow the focus into the box. So a box opens
// first as a plain dialog with the focus on its button, and becomes modal
// these milliseconds later, once the reader has followed the focus into it.
export const boxDelay = 100;

export function showBox(box: Box, within: HTMLElement): Promise<number> {
  const id = `box${++count}`;
  const dialog = document.createElement("dialog");
  dialog.className = "message";
  dialog.setAttribute("aria-labelledby", `${id}-title`);
  dialog.setAttribute("aria-describedby", `${id}-text`);
  const title = document.createElement("h2");
  title.id = `${id}-title`;
  title.textContent = box.title;
  const text = document.createElement("p");
  text.id = `${id}-text`;
  text.textContent = box.text;
  const row = document.createElement("div");
  row.className = "message-buttons";
  let answer = box.buttons.length - 1;
  const buttons = box.buttons.map((b, i) => {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "message-button";
    button.textContent = b.caption;
    if (b.words) button.setAttribute("aria-description", b.words);
    button.addEventListener("click", () => {
      answer = i;
      dialog.close();
    });
    return button;
  });
  row.append(...buttons);
  dialog.append(title, text, row);
  within.append(dialog);
  return new Promise((resolve) => {
    dialog.addEventListener("close", () => {
      if (dialog.open) return; // made modal
      dialog.remove();
      resolve(answer);
    });
    const focused = buttons[box.focused ?? 0];
    dialog.show();
    focused.focus();
    window.setTimeout(() => {
      if (!dialog.open) return;
      dialog.close();
      dialog.showModal();
      focused.focus();
    }, boxDelay);
  });
}
