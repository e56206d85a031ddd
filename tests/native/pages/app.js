// Fixture script with Windows line ends.
var fixture = 1;
