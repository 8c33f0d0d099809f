// The game library; its components register themselves.
