// Engine library; its modules live in this folder.
