// Stand-ins for operations of the scan-line engine whose parts are not
// built yet: none at present.
