// The smallest page of the game's shape: a module that makes one button.
const root = document.getElementById("game");
const button = document.createElement("button");
button.id = "Command1";
button.textContent = "start";
root.append(button);
root.removeAttribute("aria-busy");
