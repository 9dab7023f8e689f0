-- Name of the installation's database.
CREATE TABLE ZORVA.parameters (
    name  VARCHAR2(100)
);
