// Small enums that the job document, the link and the exchange all speak.
#pragma once

// What the open document is: a table of point records, or a read-only observation listing.
enum class DocumentKind { CoordinateJob, ObservationListing };

// Direction of the last or running transfer.
enum class TransferDirection { Download, Upload };

// Unit of the job's coordinates; values on the link are always metres.
enum class CoordUnit { Metre, Feet };
