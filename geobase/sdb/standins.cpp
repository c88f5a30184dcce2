// Stand-ins for operations of the database whose parts are not built yet:
// none at present.
