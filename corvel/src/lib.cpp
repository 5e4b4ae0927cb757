// The domain library: the model binding and its figures live here.
